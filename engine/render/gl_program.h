#pragma once
// A linked GLSL program with its uniform locations looked up once. Needs a current OpenGL context.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace cr {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // False with the compiler's or linker's message in `error`; `name` says which program it was.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
  void Use() const { glUseProgram(id_); }
  GLint Uniform(const char* name);
  GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace cr
