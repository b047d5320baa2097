#pragma once
// Everything of the scene module: resources by name, the field registry,
// scene and template files, copies, and the scene loader.
#include "platform/scene/Instantiate.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"
