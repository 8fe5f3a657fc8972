// A Chinese host gets Qt's own dialogs in Chinese; an English host keeps them
// English. Kept in a program of its own: the translation stays installed in
// the application for the rest of the run.
#include "host/desktop/qt_translations.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>

#include "qt_test_app.h"

namespace {

// The texts of the dialog's buttons and labels.
QStringList visible_texts(const QWidget& dialog) {
    QStringList texts;
    for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) texts << b->text();
    for (const QLabel* l : dialog.findChildren<QLabel*>()) texts << l->text();
    return texts;
}

bool has_chinese(const QStringList& texts) {
    for (const QString& t : texts)
        for (const QChar c : t)
            if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
    return false;
}

TEST(QtTranslations, ChineseHostGetsAChineseFileDialog) {
    qt_test::ensure_application();
    EXPECT_FALSE(kinor_hosts::desktop::install_qt_translations(true));  // English: nothing to do
    {
        QFileDialog english;
        english.setOption(QFileDialog::DontUseNativeDialog);
        EXPECT_FALSE(has_chinese(visible_texts(english)))
            << visible_texts(english).join('|').toStdString();
    }
    ASSERT_TRUE(kinor_hosts::desktop::install_qt_translations(false))
        << "qtbase_zh_CN.qm not found (Debian package qt6-translations-l10n)";
    QFileDialog chinese;
    chinese.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_TRUE(has_chinese(visible_texts(chinese)))
        << visible_texts(chinese).join('|').toStdString();
}

}  // namespace
