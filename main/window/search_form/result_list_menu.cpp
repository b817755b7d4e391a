/*
 * Holds the entries of the result list's context menu PopupGlowny as a fixed table and turns that
 * table into a QMenu. Each entry pairs a caption with a captureless lambda, which converts to a
 * plain function pointer and calls one handler on TSearchForm or on one of its parts. An empty
 * entry has a null handler and becomes a separator. Every action goes through the caller's run, so
 * whatever run does around a call wraps each handler.
 */
#include "main/window/search_form/result_list_menu.h"

#include <array>

#include <QMenu>

#include "main/forms/search_form/search_form.h"
#include "main/window/control_widgets.h"

namespace zmk::window {
namespace {

using F = TSearchForm;

// The order in the array is the order in the menu; the {} entries are the separators between
// groups.
const auto kEntries = std::to_array<ResultListMenuEntry>({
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

}  // namespace

// Returns the same table the menu is built from, for callers that need the entries without a
// QMenu.
std::span<const ResultListMenuEntry> resultListMenuEntries()
{
    return kEntries;
}

QMenu* buildResultListMenu(QWidget& parent, TSearchForm& form,
                           const std::function<void(std::function<void()>)>& run)
{
    auto* menu = new QMenu(&parent);
    menu->setObjectName(QStringLiteral("PopupGlowny"));
    for (const ResultListMenuEntry& entry : kEntries) {
        // Here a null handler, not an empty caption, is what marks a separator.
        if (entry.handler == nullptr) {
            menu->addSeparator();
            continue;
        }
        const auto handler = entry.handler;
        // form is captured by reference, so it must outlive the menu, while run and handler are
        // copied into the lambda. The menu is the connection's context object, so the connection
        // ends when the menu is destroyed.
        menu->addAction(qt(entry.caption), menu, [&form, run, handler] { run([&form, handler] { handler(form); }); });
    }
    return menu;
}

}  // namespace zmk::window
