// The Qt shell on Qt's offscreen platform, with the fonts of the machine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <filesystem>
#include <memory>

#include "app/form.h"
#include "app/menu_keys.h"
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

// A menu item takes the highlight when the pointer moves over it, not when it
// appears under a resting pointer (a panel shown after a win): Enter must go
// on as the keyboard's highlight says.
TEST_F(ShellFixture, AnItemAppearingUnderARestingPointerLeavesTheHighlight) {
    form->surf[S_NACITAM].visible = false;  // the loading screen is gone: the main menu shows
    form->surf[S_MENU0].visible = true;
    follow_menu_highlight(*form);
    ASSERT_TRUE(form->ctl[C_START_GAME].highlighted);
    QLabel* credits = label_showing(form->ctl[C_CREDITS].text);
    ASSERT_NE(credits, nullptr);
    const QPointF at(10, 8);
    QEnterEvent enter(at, credits->mapToGlobal(at), credits->mapToGlobal(at));
    QCoreApplication::sendEvent(credits, &enter);
    EXPECT_TRUE(form->ctl[C_START_GAME].highlighted) << "an enter without a move";
    EXPECT_FALSE(form->ctl[C_CREDITS].highlighted);
    QMouseEvent move(QEvent::MouseMove, at + QPointF(1, 0), credits->mapToGlobal(at + QPointF(1, 0)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(credits, &move);
    EXPECT_TRUE(form->ctl[C_CREDITS].highlighted) << "the pointer moved over it";
    EXPECT_FALSE(form->ctl[C_START_GAME].highlighted);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
