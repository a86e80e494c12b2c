// The Qt shell on Qt's offscreen platform, with the fonts of the machine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <filesystem>
#include <memory>

#include "app/form.h"
#include "app/startup.h"
#include "platform/qt/shell.h"

namespace {

struct ShellFixture : ::testing::Test {
    std::unique_ptr<Form1> form = std::make_unique<Form1>();
    std::unique_ptr<Shell> shell;
    void SetUp() override {
        form_create(*form, std::filesystem::temp_directory_path().string());
        shell = std::make_unique<Shell>(*form, 1);
    }
    QLabel* label_showing(const std::string& text) {
        for (QLabel* l : shell->findChildren<QLabel*>())
            if (l->text() == QString::fromStdString(text)) return l;
        return nullptr;
    }
};

}  // namespace

TEST_F(ShellFixture, EveryWordOfTheHelpTextFitsItsLabelAboveZpet) {
    QLabel* help = label_showing(form->ctl[C_HELP_TEXT].text);
    ASSERT_NE(help, nullptr);
    const Control& back = form->ctl[C_HELP_BACK];
    // The label stays in its panel, above "Zpět".
    EXPECT_LE(help->geometry().bottom(), back.top - 1);
    EXPECT_LE(help->geometry().right(), form->surf[S_MENU3].width - 1);
    // The wrapped text at the chosen font is no taller and no wider than the
    // label's inside, so no line is cut at either end.
    const QRect inside = help->contentsRect();
    const QRect laid = help->fontMetrics().boundingRect(inside, Qt::TextWordWrap | help->alignment(), help->text());
    EXPECT_LE(help->heightForWidth(help->width()), help->height());
    EXPECT_TRUE(inside.contains(laid)) << "text " << laid.width() << " x " << laid.height() << " in "
                                       << inside.width() << " x " << inside.height();
    EXPECT_GE(help->font().pointSizeF(), 6.5) << "still readable";
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
