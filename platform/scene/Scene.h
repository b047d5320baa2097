#pragma once
// Everything of the scene module: resources by name, the field registry,
// scene and template files (their layout and schema), copies, and the scene loader.
#include "platform/scene/Instantiate.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneFormat.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Schema.h"
#include "platform/scene/TemplateInstance.h"
#include "platform/scene/TypeRegistry.h"
