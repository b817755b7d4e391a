/*
 * Holds the context menus of the result list and the two ignore lists as tables of caption and
 * handler. Each handler calls one action on the search form or one of its parts. An entry with no
 * handler is a separator. buildMenu turns a table into a QMenu in table order, and passes each
 * chosen action through the caller's run wrapper rather than calling the form directly.
 */
#include "main/window/search_form/list_menus.h"

#include <array>

#include <QMenu>

#include "main/forms/search_form/search_form.h"
#include "main/window/control_widgets.h"

namespace zmk::window {
namespace {

using F = TSearchForm;

// The entries appear in the menu in this order. Each empty brace pair leaves the handler null,
// which buildMenu draws as a separator.
const auto kResultList = std::to_array<MenuEntry>({
    {"Szczegóły obiektu", [](F& f) { f.results().SzczegolyObiektuClick(); }},
    {"Zaznacz wszystkie pliki", [](F& f) { f.results().ZaznaczWszystkiePlikiClick(); }},
    {},
    {"Usuń tylko jeden zaznaczony plik", [](F& f) { f.UsunTylkoJedenZaznaczonyPlikClick(); }},
    {"Usuń wszystkie zaznaczone pliki", [](F& f) { f.UsunWszystkieZaznaczonePlikiClick(); }},
    {},
    {"Zrób kopię tylko wybranego pliku", [](F& f) { f.Utwrzkopizapasowpliku1Click(); }},
    {"Utwórz kopię wszystkich plików", [](F& f) { f.Utwrzkopiwszystkichplikw1Click(); }},
    {"Odzyskaj pliki z kopii zapasowej", [](F& f) { f.restoreTab().Odzyskajplikizkopiizapas1Click(); }},
    {},
    {"Wyrzuć pliki z listy (nie usuwaj)", [](F& f) { f.results().WyrzucPlikiZListyClick(); }},
    {"Dodaj pliki do listy Ignorowań", [](F& f) { f.ignoreLists().DodajPlikiDoListyIgnorowanClick(); }},
    {"Zaznacz pliki jako \"Ignorowane\"", [](F& f) { f.ignoreLists().ZaznaczPlikiJakoIgnorowaneClick(); }},
    {"Odznacz pliki jako \"Ignorowane\"", [](F& f) { f.ignoreLists().OdznaczPlikiJakoIgnorowaneClick(); }},
    {},
    {"Uruchom zaznaczony plik", [](F& f) { f.results().UruchomZaznaczonyPlikClick(); }},
    {"Ustaw normalny atrybut", [](F& f) { f.results().UstawNormalnyAtrybutClick(); }},
    {"Idź do lokalizacji pliku...", [](F& f) { f.results().IdzDoLokalizacjiPlikuClick(); }},
    {"Sortuj alfabetycznie listę ", [](F& f) { f.results().SortujAlfabetycznieClick(); }},
    {"Sprawdź antywirusem", [](F& f) { f.commands().SprawdzAntywirusemClick(); }},
    {},
    {"Exportuj raport do HTMa", [](F& f) { f.RaportHTMLClick(); }},
    {"Zapisz listę plików", [](F& f) { f.Zapiszlist1Click(); }},
    {"Wczytaj listę plików", [](F& f) { f.Wczytajlist1Click(); }},
    {"Napraw błędne wpisy listy", [](F& f) { f.ignoreLists().NaprawBledneWpisyListyClick(); }},
    {"Czyść listę znalez. plików", [](F& f) { f.results().CzyscListeZnalezionychClick(); }},
});

const auto kPathIgnoreList = std::to_array<MenuEntry>({
    {"Szczegóły obiektu", [](F& f) { f.ignoreLists().SzczegolyObiektu2Click(); }},
    {},
    {"Usuń zaznaczone pliki z dysku", [](F& f) { f.ignoreLists().UsunZaznaczonePlikiZDyskuClick(); }},
    {"Napraw błędne wpisy ścieżek", [](F& f) { f.ignoreLists().NaprawBledneWpisySciezekClick(); }},
    {"Usuń zazn. z listy ignorowania", [](F& f) { f.ignoreLists().UsunZaznZListyIgnorowaniaClick(); }},
    {},
    {"Posortuj listę", [](F& f) { f.ignoreLists().PosortujListeIgnorowaniaClick(); }},
    {"Usuń listę", [](F& f) { f.ignoreLists().UsunListeIgnorowaniaClick(); }},
});

const auto kTypeIgnoreList = std::to_array<MenuEntry>({
    {"Usuń filtr z listy", [](F& f) { f.ignoreLists().UsunFiltrZListyClick(); }},
    {},
    {"Posortuj listę", [](F& f) { f.ignoreLists().PosortujListeTypowClick(); }},
    {"Usuń listę", [](F& f) { f.ignoreLists().UsunListeTypowClick(); }},
});

}  // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const MenuEntry> resultListMenu()
{
    return kResultList;
}

std::span<const MenuEntry> pathIgnoreListMenu()
{
    return kPathIgnoreList;
}

std::span<const MenuEntry> typeIgnoreListMenu()
{
    return kTypeIgnoreList;
}

// The menu is owned by the parent widget. The form is captured by reference, so it must outlive
// the menu.
QMenu* buildMenu(QWidget& parent, const char* name, std::span<const MenuEntry> entries, TSearchForm& form,
                 const std::function<void(std::function<void()>)>& run)
{
    auto* menu = new QMenu(&parent);
    menu->setObjectName(QString::fromLatin1(name));
    for (const MenuEntry& entry : entries) {
        // A null handler marks a separator and adds no action.
        if (entry.handler == nullptr) {
            menu->addSeparator();
            continue;
        }
        const auto handler = entry.handler;
        // Triggering the action does not call the handler directly. It hands run a closure that
        // calls the handler with the form, so run decides how and when that happens. The menu is
        // given as the connection's context, so the connection ends with the menu.
        menu->addAction(qt(entry.caption), menu, [&form, run, handler] { run([&form, handler] { handler(form); }); });
    }
    return menu;
}

}  // namespace zmk::window
