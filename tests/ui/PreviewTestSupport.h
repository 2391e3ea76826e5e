#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <cstdint>
#include <string>

class QWidget;

namespace quorvane {
class CTimeEditDlg;
}

namespace quorvane::test {

// 100-ns units.
inline constexpr std::int64_t kMillisecond = 10'000;
inline constexpr std::int64_t kSecond = 10'000'000;

// Two media times at most `tolerance` apart.
testing::AssertionResult TimesNear(std::int64_t actual, std::int64_t expected, std::int64_t tolerance);

// Waits until the Edit Time dialog has loaded its file and shows its times; false on timeout.
bool WaitUntilOpened(const CTimeEditDlg& dialog);

// The text of one of the dialog's time fields, found by id.
QString TimeFieldText(const QWidget& dialog, int id);

// Clicks the middle of a widget of the dialog, as a user's click on that spot of the dialog.
void ClickOn(QWidget& dialog, const QWidget& target);

// A mono WAV tone of the given length in seconds, made with sox into `folder`.
std::string MakeToneWav(const std::string& folder, const std::string& name, int seconds);

}  // namespace quorvane::test
