#pragma once
#include <string>

#include "modules/native/INativeMessageBridge.h"
#include "modules/native/NativeEvent.h"
#include "platform/core/Component.h"

namespace Nuvra::Module::Native {

// Finds (and on first use creates) the one bridge of the process: a
// persistent scene object "AndroidManager" carrying the implementation.
class NativeManager {
 public:
  enum class Implementation {
    // The plug-in bridge; on a desktop the desktop plug-in is registered
    // behind it unless one is registered already.
    Android,
    // The logging bridge.
    Dummy,
  };

  static const std::string& APPLE_ID();

  static INativeMessageBridge* NativeBridge();
  static ::Nuvra::Module::Native::NativeEvent* NativeEvent();
  static void Init();

  // What Init installs (Android by default).
  static void SetImplementation(Implementation kind);
  // Whether Init registers the desktop plug-in when none is registered (true by default).
  static void SetDesktopPluginEnabled(bool enabled);

  // How the intro's splash (or any stand-in for the phone's video player)
  // reports that the intro video has ended: the plug-in's own message.
  static void ReportIntroVideoFinished();

  static void ResetForTests();
};

}  // namespace Nuvra::Module::Native
