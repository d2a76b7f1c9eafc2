#pragma once
// The engine log: info, warning and error lines to standard error and to "log.txt" in the
// persistent data folder. Tests and tools can listen to every line. The file and the sinks get
// every line; standard error gets the lines from the echo level up (every line by default).
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  using Sink = std::function<void(LogLevel, std::string_view)>;
  // Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Where log.txt goes; "" stops writing a file. Set when the persistent folder is known.
  static void SetFile(const std::string& path);
  static void SetEchoToStderr(bool echo);
  // The least level echoed to standard error (Warning: warnings and errors only).
  static void SetEchoLevel(LogLevel least);
};

}  // namespace engine
