#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include <doctest/doctest.h>

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/unheard_lines.h"

namespace {

// An error line that no LogCapture was there to hear fails the running case, naming the line.
void FailOnUnheardError(hl::LogLevel level, std::string_view message) {
  if (level != hl::LogLevel::Error || !doctest::is_running_in_test) return;
  FAIL_CHECK("unexpected error line in the log (a case that expects one captures the log): "
             << std::string(message));
}

[[maybe_unused]] const bool kWatchingErrors = (hl::SetUnheardLineWatcher(FailOnUnheardError), true);

// The game logs a great deal while tests run; this names every failed test case once more
// at the very end, where a truncated log still shows it.
class FailedCaseSummary : public doctest::IReporter {
 public:
  explicit FailedCaseSummary(const doctest::ContextOptions&) {}

  void report_query(const doctest::QueryData&) override {}
  void test_run_start() override {}
  void test_run_end(const doctest::TestRunStats&) override {
    for (const std::string& line : failed_) std::cerr << line << '\n';
  }
  void test_case_start(const doctest::TestCaseData& data) override {
    // Kept because the statistics given at the end of a case carry no name, file or line.
    current_ = &data;
    asserts_.clear();
  }
  // A case with subcases is entered again for each further path through it. The failed checks are
  // not cleared here, so those of earlier passes stay in the summary.
  void test_case_reenter(const doctest::TestCaseData&) override {}
  void test_case_end(const doctest::CurrentTestCaseStats& stats) override {
    if (stats.testCaseSuccess || !current_) return;
    failed_.push_back("FAILED TEST CASE: " + std::string(current_->m_file.c_str()) + ":" + std::to_string(current_->m_line) + " " +
                      current_->m_name);
    failed_.insert(failed_.end(), asserts_.begin(), asserts_.end());
  }
  void test_case_exception(const doctest::TestCaseException&) override {}
  void subcase_start(const doctest::SubcaseSignature&) override {}
  void subcase_end() override {}
  void log_assert(const doctest::AssertData& data) override {
    if (data.m_failed)
      asserts_.push_back(std::string("    check failed at ") + data.m_file + ":" + std::to_string(data.m_line) + " " +
                        data.m_expr);
  }
  void log_message(const doctest::MessageData&) override {}
  void test_case_skipped(const doctest::TestCaseData&) override {}

 private:
  const doctest::TestCaseData* current_ = nullptr;
  std::vector<std::string> asserts_;
  std::vector<std::string> failed_;
};

REGISTER_LISTENER("failed_case_summary", 1, FailedCaseSummary);

}  // namespace
