#pragma once
#include <mpv/client.h>
#include <mpv/render.h>

#include <memory>

namespace quorvane {

struct MpvHandleDeleter {
  void operator()(mpv_handle* handle) const { mpv_terminate_destroy(handle); }
};
struct MpvRenderContextDeleter {
  void operator()(mpv_render_context* context) const { mpv_render_context_free(context); }
};

// A render context must be freed before the core it renders for: hold it in a member declared
// after the core's, so it goes first.
using MpvHandlePtr = std::unique_ptr<mpv_handle, MpvHandleDeleter>;
using MpvRenderContextPtr = std::unique_ptr<mpv_render_context, MpvRenderContextDeleter>;

}  // namespace quorvane
