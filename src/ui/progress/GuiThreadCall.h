#pragma once
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <type_traits>
#include <utility>

namespace quorvane {

// Runs `call` on the thread that `context` lives on and returns its result, waiting for it;
// directly when the caller is on that thread already. The window's thread serves the call from
// its event loop, so it must never itself wait for the calling thread.
template <class Call>
auto CallOnThreadOf(QObject* context, Call&& call) -> std::invoke_result_t<Call> {
  using Result = std::invoke_result_t<Call>;
  if (QThread::currentThread() == context->thread()) return call();
  if constexpr (std::is_void_v<Result>) {
    QMetaObject::invokeMethod(context, std::forward<Call>(call), Qt::BlockingQueuedConnection);
  } else {
    Result result{};
    QMetaObject::invokeMethod(context, [&] { result = call(); }, Qt::BlockingQueuedConnection);
    return result;
  }
}

}  // namespace quorvane
