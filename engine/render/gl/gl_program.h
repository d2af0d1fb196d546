#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace hl {

// A program from GLSL ES 3.00 sources; 0, with the compiler's words in `why`, when they fail.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, std::string& why);

}  // namespace hl
