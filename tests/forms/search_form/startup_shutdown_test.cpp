/*
 * Tests FormDestroy, which runs when the search window closes. The fixture fills the statistics
 * labels and the result, ignore and mask lists. Each test checks what lands in the in-memory
 * settings store and that the lists end up empty. Whether anything is stored depends on whether
 * RozpocznijSkanowanie is visible, and FormDestroy returns whether it stored.
 */
#include "main/forms/search_form/shutdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/settings_schema.h"
#include "main/forms/search_form/search_form_state.h"
#include "platform/fake/fake_platform.h"

namespace zmk {
namespace {

class ShutdownTest : public ::testing::Test {
  protected:
    ShutdownTest()
    {
        state.settings.Label15 = "17";
        state.settings.Label16 = "4";
        state.settings.Label20 = "123456";
        state.settings.Label22 = "2026-03-15, 14:07:09";
        state.settings.Label26 = "120 kB, 0,12 MB";
        state.ListBox_ListaWynikow.add("/home/user/a.tmp");
        state.ListaIgnorowania.add("/home/user/keep.tmp");
        state.maskList.ListBoxFiltry = {"*.tmp"};
    }
    // Reads one value as FormDestroy wrote it, under the current user's root at the key's path.
    std::string stored(StoreKey key, const char* name) const
    {
        return store.value(StoreRoot::CurrentUser, keyPath(key), name);
    }
    void expectListsEmpty() const
    {
        EXPECT_TRUE(state.ListBox_ListaWynikow.empty());
        EXPECT_TRUE(state.ListaIgnorowania.empty());
        EXPECT_TRUE(state.maskList.ListBoxFiltry.empty());
    }

    FakeSettingsStore store;
    SearchFormState state{"/home/user/"};
};

TEST_F(ShutdownTest, WithScanningEnabledTheStatisticsAreStored)
{
    // Label16, Label20, Label22 and Label26 go under Skanowan together with the producer's
    // details, while Label15 goes under Usunieto as ListBox.
    EXPECT_TRUE(FormDestroy(state, store));
    EXPECT_EQ(stored(StoreKey::Skanowan, "Liczba"), "4");
    EXPECT_EQ(stored(StoreKey::Skanowan, "Skasowano"), "123456");
    EXPECT_EQ(stored(StoreKey::Skanowan, "Data"), "2026-03-15, 14:07:09");
    EXPECT_EQ(stored(StoreKey::Skanowan, "SkasowanoMB"), "120 kB, 0,12 MB");
    EXPECT_EQ(stored(StoreKey::Skanowan, "email"), kMakerEmail);
    EXPECT_EQ(stored(StoreKey::Skanowan, "www"), kProductWebPage);
    EXPECT_EQ(stored(StoreKey::Skanowan, "producent"), "Tarvisoft");
    EXPECT_EQ(stored(StoreKey::Usunieto, "ListBox"), "17");
    expectListsEmpty();
}

TEST_F(ShutdownTest, WithScanningDisabledNothingIsStored)
{
    state.RozpocznijSkanowanie.visible = false;
    EXPECT_FALSE(FormDestroy(state, store));
    // The journal records every write, so an empty one shows that not a single value was written;
    // the lists are cleared all the same.
    EXPECT_TRUE(store.journal().empty());
    expectListsEmpty();
}

}  // namespace
}  // namespace zmk
