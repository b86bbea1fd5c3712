#pragma once

// The few options each program answers before Qt starts (so they work without a display).
namespace CommandLine {

// Whether one of the program's arguments is shortName or longName (either may be null).
bool Asked(int argc, char** argv, const char* shortName, const char* longName);

// Answers -h/--help with usage and -v/--version with "program version"; true when it did,
// and the program should end.
bool AnswerInfo(int argc, char** argv, const char* program, const char* version, const char* usage);

} // namespace CommandLine
