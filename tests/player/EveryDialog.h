#pragma once
// Every dialog of both programs, and the updater in each of its modes (the
// import one after a failed import, its cause shown), built over a started
// player: for checks that walk them all.

#include "platform/InterfaceLanguage.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/RecordingShell.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class PlayerFixture;
class QWidget;

class EveryDialog {
public:
    explicit EveryDialog(PlayerFixture& player);
    ~EveryDialog();
    EveryDialog(const EveryDialog&) = delete;
    EveryDialog& operator=(const EveryDialog&) = delete;

    const std::vector<QWidget*>& windows() const { return m_windows; }

private:
    RegistryStore m_registry;
    RecordingShell m_shell;
    std::vector<std::unique_ptr<QWidget>> m_owned;
    std::vector<QWidget*> m_windows;
};

// What check finds in every dialog of a player started in one language.
QStringList faultsInEveryDialog(InterfaceLanguage::Choice language, const std::function<QStringList(QWidget&)>& check);
