#include "ProxyDialog.h"

#include "Dialogs.h"
#include "ObjectNames.h"
#include "ProxyChoice.h"
#include "RegistryErrors.h"
#include "RegistryStore.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace

ProxyDialog::ProxyDialog(RegistryStore& registry, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_registry(registry), m_dialogs(dialogs)
{
    setWindowTitle(tr("代理服务器设置"));
    if (parent)
        setFont(parent->font());
    setFixedSize(289, 281);

    auto* intro = new QLabel(
        tr("    教育网、局域网的朋友们，通过设置代理服器就可以收听电台了。169、163网的也可以设置代理服务器来收听更多的电台。"),
        this);
    intro->setWordWrap(true);
    // Three lines of the design's font; an installed font with more leading
    // gets the height it needs (the group box below starts at 68).
    intro->setGeometry(19, 16, 240, std::clamp(intro->heightForWidth(240), 36, 50));

    auto* group = new QGroupBox(tr("代理服务器设置"), this);
    group->setGeometry(16, 68, 257, 161);
    browserButton = new QRadioButton(tr("使用浏览器代理服务器设置(&B)"), group);
    browserButton->setGeometry(24, 24, 193, 17);
    directButton = new QRadioButton(tr("不使用代理服务器(&D)"), group);
    directButton->setGeometry(24, 48, 137, 17);
    givenButton = new QRadioButton(tr("使用以下代理服务器(&U)"), group);
    givenButton->setGeometry(24, 72, 145, 17);
    auto* addressLabel = new QLabel(tr("地址(&R):"), group);
    addressLabel->move(28, 103);
    addressBox = new QComboBox(group);
    addressBox->setEditable(true);
    addressBox->setGeometry(77, 97, 137, addressBox->sizeHint().height());
    addressLabel->setBuddy(addressBox);
    auto* portLabel = new QLabel(tr("端口(&P):"), group);
    portLabel->move(28, 129);
    portEdit = new QLineEdit(QStringLiteral("80"), group);
    portEdit->setMaxLength(5);
    portEdit->setGeometry(77, 123, 49, 21);
    portLabel->setBuddy(portEdit);

    okButton = new QPushButton(tr("确定"), this);
    okButton->setGeometry(104, 245, 65, 21);
    cancelButton = new QPushButton(tr("取消"), this);
    cancelButton->setGeometry(207, 245, 65, 21);
    cancelButton->setAutoDefault(false);

    directButton->setChecked(true);
    enableAddress(false);
    // The address and port matter only for a given proxy.
    connect(givenButton, &QRadioButton::toggled, this, &ProxyDialog::enableAddress);
    connect(okButton, &QPushButton::clicked, this, &ProxyDialog::writeChoice);
    connect(cancelButton, &QPushButton::clicked, this, &ProxyDialog::reject);

    setTabOrder(browserButton, directButton);
    setTabOrder(directButton, givenButton);
    setTabOrder(givenButton, addressBox);
    setTabOrder(addressBox, portEdit);
    setTabOrder(portEdit, okButton);
    setTabOrder(okButton, cancelButton);
    nameObjects({{this, "proxyDialog"},
                 {browserButton, "browserButton"},
                 {directButton, "directButton"},
                 {givenButton, "givenButton"},
                 {addressBox, "addressBox"},
                 {portEdit, "portEdit"},
                 {okButton, "okButton"},
                 {cancelButton, "cancelButton"}});
}

void ProxyDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    okButton->setFocus();
    showStoredChoice();
}

void ProxyDialog::showStoredChoice()
{
    ProxyChoiceReading reading;
    try {
        reading = readProxyChoice(m_registry.read());
    } catch (const RegistryFileRefusedError& error) {
        // Kept as it is, neither moved aside nor replaced: the box says where it is.
        showErrorBox(m_dialogs, this, QString::fromUtf8(error.what()));
        return;
    } catch (const RegistryReadError&) {
        // Kept for the user; the next write starts a fresh store.
        m_registry.keepAside();
        reading.failed = true;
    }
    if (reading.failed)
        m_dialogs.messageBox(this, tr("读取代理服务器设置参数出错。"), QApplication::applicationDisplayName(),
                             MessageButtons::Ok, MessageIcon::None);
    addressBox->setEditText(text(reading.choice.address));
    switch (reading.choice.style) {
    case static_cast<std::uint32_t>(ProxyStyle::None):
        directButton->setChecked(true);
        break;
    case static_cast<std::uint32_t>(ProxyStyle::Browser):
        browserButton->setChecked(true);
        break;
    case static_cast<std::uint32_t>(ProxyStyle::Given):
        givenButton->setChecked(true);
        break;
    default: // a style we do not know leaves the buttons as they are
        break;
    }
    portEdit->setText(QString::number(reading.choice.port));
}

void ProxyDialog::enableAddress(bool enabled)
{
    addressBox->setEnabled(enabled);
    portEdit->setEnabled(enabled);
}

void ProxyDialog::writeChoice()
{
    ProxyStyle style = ProxyStyle::None;
    if (browserButton->isChecked())
        style = ProxyStyle::Browser;
    else if (givenButton->isChecked())
        style = ProxyStyle::Given;
    try {
        writeProxyChoice(m_registry, static_cast<std::uint32_t>(style), addressBox->currentText().toStdString(),
                         portEdit->text().toStdString());
    } catch (const ProxyPortError& error) {
        const QString text = error.isNumber()
            ? tr("端口必须是 %1 到 %2 之间的数字，代理服务器设置没有改变。").arg(MinProxyPort).arg(MaxProxyPort)
            : tr("设置代理服务器出错。");
        m_dialogs.messageBox(this, text, QApplication::applicationDisplayName(), MessageButtons::Ok, MessageIcon::None);
    } catch (const RegistryFileRefusedError& error) {
        showErrorBox(m_dialogs, this, QString::fromUtf8(error.what()));
    } catch (const std::exception&) {
        m_dialogs.messageBox(this, tr("设置代理服务器出错。"), QApplication::applicationDisplayName(),
                             MessageButtons::Ok, MessageIcon::None);
    }
    accept();
}
