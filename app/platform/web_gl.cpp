// The page's GL functions by name, for SDL (SDL_GL_GetProcAddress asks
// eglGetProcAddress). Emscripten's own lookup knows every WebGL function,
// and so brings all of them into the page's code and its glue, about a
// hundred that nothing here calls. This one knows those SDL's WebGL
// renderer loads (its SDL_gles2funcs.h) and the few SDL's video code asks
// for; any other name gives null, which SDL reports as a function it
// cannot load.
#include <GLES2/gl2.h>

#include <cstring>

namespace {

struct Named {
  const char* name;
  void* function;
};

#define BAUCUA_GL(f) {#f, reinterpret_cast<void*>(&f)}
const Named kFunctions[] = {
    BAUCUA_GL(glActiveTexture), BAUCUA_GL(glAttachShader), BAUCUA_GL(glBindAttribLocation),
    BAUCUA_GL(glBindBuffer), BAUCUA_GL(glBindFramebuffer), BAUCUA_GL(glBindTexture),
    BAUCUA_GL(glBlendEquationSeparate), BAUCUA_GL(glBlendFuncSeparate), BAUCUA_GL(glBufferData),
    BAUCUA_GL(glBufferSubData), BAUCUA_GL(glCheckFramebufferStatus), BAUCUA_GL(glClear),
    BAUCUA_GL(glClearColor), BAUCUA_GL(glCompileShader), BAUCUA_GL(glCreateProgram),
    BAUCUA_GL(glCreateShader), BAUCUA_GL(glDeleteBuffers), BAUCUA_GL(glDeleteFramebuffers),
    BAUCUA_GL(glDeleteProgram), BAUCUA_GL(glDeleteShader), BAUCUA_GL(glDeleteTextures),
    BAUCUA_GL(glDisable), BAUCUA_GL(glDisableVertexAttribArray), BAUCUA_GL(glDrawArrays),
    BAUCUA_GL(glEnable), BAUCUA_GL(glEnableVertexAttribArray), BAUCUA_GL(glFinish),
    BAUCUA_GL(glFramebufferTexture2D), BAUCUA_GL(glGenBuffers), BAUCUA_GL(glGenFramebuffers),
    BAUCUA_GL(glGenTextures), BAUCUA_GL(glGetAttribLocation), BAUCUA_GL(glGetError),
    BAUCUA_GL(glGetFramebufferAttachmentParameteriv), BAUCUA_GL(glGetIntegerv), BAUCUA_GL(glGetProgramInfoLog),
    BAUCUA_GL(glGetProgramiv), BAUCUA_GL(glGetShaderInfoLog), BAUCUA_GL(glGetShaderiv),
    BAUCUA_GL(glGetString), BAUCUA_GL(glGetUniformLocation), BAUCUA_GL(glLinkProgram),
    BAUCUA_GL(glPixelStorei), BAUCUA_GL(glReadPixels), BAUCUA_GL(glScissor),
    BAUCUA_GL(glShaderBinary), BAUCUA_GL(glShaderSource), BAUCUA_GL(glTexImage2D),
    BAUCUA_GL(glTexParameteri), BAUCUA_GL(glTexSubImage2D), BAUCUA_GL(glUniform1i),
    BAUCUA_GL(glUniform4f), BAUCUA_GL(glUniformMatrix4fv), BAUCUA_GL(glUseProgram),
    BAUCUA_GL(glVertexAttribPointer), BAUCUA_GL(glViewport),
};
#undef BAUCUA_GL

}  // namespace

extern "C" void* eglGetProcAddress(const char* name) {
  if (!name) return nullptr;
  for (const Named& f : kFunctions)
    if (std::strcmp(f.name, name) == 0) return f.function;
  return nullptr;
}
