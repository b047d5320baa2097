#include "app/core/Singleton.h"
