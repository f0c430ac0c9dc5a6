#include "platform/ErrorTexts.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// The forms of the messages that FileErrors.h, ExclusiveFileChecks.h,
// PrivateFolder.cpp, ProfileFile.h and TreeText.cpp make, with the path or
// line number as %1 and a number after it as %2. A form comes before any
// that would take it as a longer %1.
const char* const KnownForms[] = {
    // Before the forms they extend, whose %1 would take the cause as part of the path.
    QT_TRANSLATE_NOOP("ErrorTexts", "不能创建文件 %1：磁盘已满"),
    QT_TRANSLATE_NOOP("ErrorTexts", "写 %1 失败：磁盘已满"),
    QT_TRANSLATE_NOOP("ErrorTexts", "不能打开文件 %1"),
    QT_TRANSLATE_NOOP("ErrorTexts", "不能创建文件 %1"),
    QT_TRANSLATE_NOOP("ErrorTexts", "写 %1 失败"),
    QT_TRANSLATE_NOOP("ErrorTexts", "写 %1 失败：写入后文件将大于 %2 字节，原文件保持不变"),
    QT_TRANSLATE_NOOP("ErrorTexts", "第 %1 行含有空字符，其后的电台列表未能读出"),
    QT_TRANSLATE_NOOP("ErrorTexts", "文件 %1 是命名管道，不是普通文件，程序不读取也不替换它"),
    QT_TRANSLATE_NOOP("ErrorTexts", "文件 %1 是文件夹，不是普通文件，程序不读取也不替换它"),
    QT_TRANSLATE_NOOP("ErrorTexts", "文件 %1 是设备，不是普通文件，程序不读取也不替换它"),
    QT_TRANSLATE_NOOP("ErrorTexts", "文件 %1 是套接字，不是普通文件，程序不读取也不替换它"),
    QT_TRANSLATE_NOOP("ErrorTexts", "文件 %1 是特殊文件，不是普通文件，程序不读取也不替换它"),
    QT_TRANSLATE_NOOP("ErrorTexts", "文件 %1 大于 %2 字节，程序不读取也不改写它"),
    QT_TRANSLATE_NOOP("ErrorTexts", "不能创建文件夹 %1：路径中有一处不是文件夹"),
    QT_TRANSLATE_NOOP("ErrorTexts", "不能创建文件夹 %1：没有权限"),
    QT_TRANSLATE_NOOP("ErrorTexts", "不能创建文件夹 %1"),
    QT_TRANSLATE_NOOP("ErrorTexts", "文件夹 %1 是符号链接，程序不使用它"),
    QT_TRANSLATE_NOOP("ErrorTexts", "文件夹 %1 属于另一个用户（用户号 %2），程序不使用它"),
    QT_TRANSLATE_NOOP("ErrorTexts", "%1 不是文件夹，程序不使用它"),
    QT_TRANSLATE_NOOP("ErrorTexts", "不能把文件夹 %1 设为只有本用户可用"),
};

} // namespace

QString translatedErrorText(const QString& message)
{
    for (const char* form : KnownForms) {
        const QString written = QString::fromUtf8(form);
        const QString translated = QCoreApplication::translate("ErrorTexts", form);
        if (translated == written)
            continue; // nothing to translate: the message stays byte for byte
        QString pattern = QRegularExpression::escape(written);
        pattern.replace(QStringLiteral("\\%1"), QStringLiteral("(.*)"));
        pattern.replace(QStringLiteral("\\%2"), QStringLiteral("(\\d+)"));
        const QRegularExpressionMatch match =
            QRegularExpression(QRegularExpression::anchoredPattern(pattern), QRegularExpression::DotMatchesEverythingOption)
                .match(message);
        if (match.hasMatch())
            return match.lastCapturedIndex() >= 2 ? translated.arg(match.captured(1), match.captured(2))
                                                  : translated.arg(match.captured(1));
    }
    return message;
}
