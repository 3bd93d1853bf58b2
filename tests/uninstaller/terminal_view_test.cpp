// SPDX-License-Identifier: GPL-3.0-or-later
// The second stage without a display: asked and answered on the terminal.
#include "uninstaller/terminal_view.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

using namespace Qt::StringLiterals;

namespace qbuninst {
namespace {

// What was printed into a stream made in memory.
class Printed {
  public:
    Printed() : stream_(open_memstream(&text_, &size_)) {}
    ~Printed() {
        std::fclose(stream_);
        std::free(text_);
    }
    Printed(const Printed&) = delete;
    Printed& operator=(const Printed&) = delete;
    std::FILE* stream() { return stream_; }
    QString text() {
        std::fflush(stream_);
        return QString::fromUtf8(text_, static_cast<qsizetype>(size_));
    }

  private:
    char* text_ = nullptr;
    size_t size_ = 0;
    std::FILE* stream_;
};

TEST(TerminalViewTest, OnlyAYesProceedsAndNoAnswerIsNo) {
    struct Case {
        const char* input;
        bool yes;
    };
    const Case cases[] = {
        {"y\n", true},  {"yes\n", true}, {" Y \n", true}, {"はい\n", true}, {"YES", true},
        {"n\n", false}, {"\n", false},   {"", false},     {"yess\n", false},
    };
    for (const Case& c : cases) {
        std::istringstream answers(c.input);
        Printed out;
        Printed errors;
        TerminalView view(answers, out.stream(), errors.stream());
        EXPECT_EQ(view.confirm(u"Kobaru"_s), c.yes) << c.input;
        EXPECT_TRUE(errors.text().startsWith(u"Kobaru \nのアンインストールを実行してもよろしいですか？ [y/N] "_s))
            << errors.text().toStdString();
        EXPECT_TRUE(out.text().isEmpty());
    }
}

// The run as the lines say it: the name, each phase as it begins, each
// removed item as the dialog's details pane words it, and the end.
TEST(TerminalViewTest, PrintsEachPhaseAndEachLineAsItComes) {
    std::istringstream answers;
    Printed out;
    Printed errors;
    TerminalView view(answers, out.stream(), errors.stream());
    view.openProgress(u"Kobaru"_s);
    view.AppendLogLine(u"ファイル"_s, u"/opt/kobaru/bin/kobaru"_s, u"を削除しました。"_s);
    view.setMarker(0, MarkerState::Done);
    view.setMarker(1, MarkerState::Current);
    view.pumpMessagesUntil(QDeadlineTimer(60000));  // returns at once: nobody watches a marker
    view.setMarker(1, MarkerState::Done);
    view.setMarker(2, MarkerState::Current);
    view.AppendLogLine(u"レジストリ HKEY_CURRENT_USER \\"_s, u"Software\\Tessaline\\Kobaru"_s,
                       u"の削除に失敗しました。"_s);
    view.setMarker(2, MarkerState::Done);
    view.completeAndWaitForClose();
    view.showError(ErrorNumber::Init);
    EXPECT_EQ(out.text(), u"Kobaru をアンインストールします :\n"
                          "インストールファイルを削除しています...\n"
                          "ファイル /opt/kobaru/bin/kobaru を削除しました。\n"
                          "スタートメニュー項目を削除しています...\n"
                          "レジストリ項目を削除しています...\n"
                          "レジストリ HKEY_CURRENT_USER \\ Software\\Tessaline\\Kobaru の削除に失敗しました。\n"
                          "Kobaru のアンインストールが完了しました。\n"_s);
    EXPECT_EQ(errors.text(), u"初期化に失敗しました。\n"_s);
}

}  // namespace
}  // namespace qbuninst
