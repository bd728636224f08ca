/*
 * Build compiles both stages, links them and leaves a program id only when all of that worked;
 * each failure releases the GL objects made so far and puts the program's name and stage before
 * the driver's log. Uniform then answers from a map, asking OpenGL on the first use of a name.
 */
#include "engine/render/gl_program.h"

#include <vector>

namespace cr {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminator; at least one zero byte is kept so an absent log
  // reads as an empty string.
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

// Returns 0 on failure, with the log in `error` and the shader already deleted.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
  std::string why;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, why);
  if (!vs) return error = std::string(name) + " vertex shader: " + why, false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, why);
  if (!fs) {
    glDeleteShader(vs);
    return error = std::string(name) + " fragment shader: " + why, false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Attached shaders are just flagged here; OpenGL frees them when the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = std::string(name) + " program: " + InfoLog(id_, true);
    glDeleteProgram(id_);
    id_ = 0;
    return false;
  }
  return true;
}

GLint GlProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  GLint location = glGetUniformLocation(id_, name);
  // A name the program lacks is cached as -1 too, which glUniform calls silently ignore.
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace cr
