#include "ui/windows/LangFRMController.h"

#include "app/Failure.h"
#include "app/LanguageTable.h"
#include "app/TextHelpers.h"
#include "app/WebLinks.h"

namespace parlovox::ui {
namespace {

controls::CoolListSettings LanguageListSettings() {
    controls::CoolListSettings settings;
    settings.NoItemCaption = QStringLiteral(" You have no languages installed to choose from!");
    return settings;
}

}  // namespace

LangFRMController::LangFRMController(Dependencies dependencies)
    : m_deps(std::move(dependencies)), m_languageList(LanguageListSettings()) {}

void LangFRMController::Form_Load() {
    for (const app::LanguageInfo& language : app::Languages) {
        m_languageList.AddItem(QString(), QString::fromLatin1(language.Display),
                               QLatin1Char('%') + QString::number(language.Id));
    }
    m_languageList.SelectKey(QLatin1Char('%') + QString::number(m_deps.Choice.LanguageId), true);
}

void LangFRMController::ChangeButt_Click() {
    m_deps.Choice.ChosenLanguageId = app::LanguageIdFromEntry(m_languageList.GetSelectedKey());
    CloseButt_Click();
}

void LangFRMController::CloseButt_Click() {
    app::IgnoreFailure([&] { m_deps.Close(); });
}

void LangFRMController::GetLangButt_Click() {
    app::IgnoreFailure([&] { m_deps.Shell.Open(m_deps.Site.Url(app::WebPath::Languages)); });
}

}  // namespace parlovox::ui
