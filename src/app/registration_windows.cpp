#include "app/holder_list.h"
#include "app/main_window.h"
#include "app/windows.h"
#include "holders/holder_search_window.h"
#include "holders/holder_window.h"
#include "registries/person_registry_window.h"
#include "registries/plans_window.h"
#include "ui/session.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace zova {

namespace {

// Collectors, sellers and plans; they open without an activity-log text.
void registerRegistries(MainWindow& main)
{
    main.registerWindow(u"CADASTRO/Cobradores"_s, [&main](QWidget* parent) -> QDialog* {
        return new PersonRegistryWindow(main.session(), PersonRegistry::collectors(), parent);
    });
    main.registerWindow(u"CADASTRO/Vendedores"_s, [&main](QWidget* parent) -> QDialog* {
        return new PersonRegistryWindow(main.session(), PersonRegistry::sellers(), parent);
    });
    main.registerWindow(u"CADASTRO/Planos"_s,
        [&main](QWidget* parent) -> QDialog* { return new PlansWindow(main.session(), parent); });
}

// The holder window keeps the main window's holder list, count and selected holder in step.
void registerHolderWindow(MainWindow& main)
{
    main.registerWindow(u"CADASTRO/Titulares"_s, [&main](QWidget* parent) -> QDialog* {
        HolderWindowHooks hooks;
        hooks.selectedHolder = main.selectedHolderId();
        // Reloading the list also refreshes the selected holder's details.
        hooks.holdersChanged = [&main] {
            main.reloadHolders();
            main.updateActiveCount();
        };
        // The new holder, not the one shown before nor the search typed for it.
        hooks.holderInserted = [&main](qint64 id) {
            if (main.holderModel()->rowOf(id) < 0)
                return; // stored inactive: not on the list
            main.searchField()->clear();
            main.selectHolder(id);
        };
        hooks.dependentsChanged = [&main] { main.refreshSelectedHolder(); };
        hooks.holderChosen = [&main](qint64 id) {
            if (main.holderModel()->rowCount() == 0)
                return false;
            // The search box would otherwise still show what was typed for another holder.
            main.searchField()->clear();
            main.selectHolder(id);
            return true;
        };
        return new HolderWindow(main.session(), std::move(hooks), parent);
    });
}

// The two searches hand the chosen holder back to the main window.
void registerSearchWindows(MainWindow& main)
{
    main.registerWindow(u"BUSCA A&VANÇADA"_s, [&main](QWidget* parent) -> QDialog* {
        main.searchField()->clear();
        return new AdvancedSearchWindow(
            main.session(), [&main](qint64 id) { main.showChosenHolder(id); }, parent);
    });
    main.registerWindow(u"&BUSCA POR DEPENDENTE"_s, [&main](QWidget* parent) -> QDialog* {
        return new DependentSearchWindow(
            main.session(), [&main](qint64 id) { main.showChosenHolder(id); }, parent);
    });
}

} // namespace

void registerRegistrationWindows(MainWindow& main)
{
    registerRegistries(main);
    registerHolderWindow(main);
    registerSearchWindows(main);
}

} // namespace zova
