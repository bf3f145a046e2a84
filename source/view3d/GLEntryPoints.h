#pragma once
// The OpenGL entry points past version 1.1 that the renderer calls, which
// the system's OpenGL library exports: declared here once, so that no
// source depends on the prototype switch of the extension header (a switch
// that does nothing when another source of the same unity batch included
// the OpenGL header first).
#include <GL/gl.h>

extern "C" {
void glWindowPos2i(GLint x, GLint y);
void glGenQueries(GLsizei n, GLuint* ids);
void glDeleteQueries(GLsizei n, const GLuint* ids);
void glBeginQuery(GLenum target, GLuint id);
void glEndQuery(GLenum target);
void glGetQueryObjectiv(GLuint id, GLenum pname, GLint* params);
}
