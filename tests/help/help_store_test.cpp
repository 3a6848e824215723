// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "help/help_key_stream.h"
#include "help_test_folder.h"
#include "support/fake_window.h"
#include "support/file_size_limit.h"

namespace {

// Converts files in a test folder and checks the resulting bytes, the key and what remains after a
// failure. The conversion XORs each byte with one draw of a generator seeded from the length, the
// sum of the two names' first characters, Phi and PiValue, so a second pass with the same values
// restores the source. SampleBytes makes repeatable input from a seed. HelpStoreTest adds a fake
// window that records messages and the busy pointer, and RefreshTest adds a plain text and a store
// whose file times decide whether the start-up refresh converts.
std::string SampleBytes(std::size_t length, unsigned seed) {
  std::mt19937 gen(seed);
  std::string bytes(length, '\0');
  for (char& c : bytes) c = static_cast<char>(gen() & 0xFF);
  return bytes;
}

class HelpStoreTest : public HelpTestFolder {
 protected:
  FakeWindow win;
};

// An empty source is a success, not a failure: the destination is created with no bytes.
TEST_F(HelpStoreTest, EmptySourceGivesEmptyDestination) {
  Write("Vide.rtf", "");
  EXPECT_TRUE(TryConvertHelpFile(st, win, "Vide.rtf", "Vide.bin"));
  ASSERT_TRUE(Exists("Vide.bin"));
  EXPECT_EQ(std::filesystem::file_size(PathOf("Vide.bin")), 0u);
}

// The key stream runs on across the 1024-byte blocks: one draw per byte, in file order.
TEST_F(HelpStoreTest, OneAndTwoBlocksGiveTheResultOfOnePass) {
  // The lengths sit on both sides of the block border, and 3000 takes two full blocks and a part
  // of 952 bytes.
  for (std::size_t length : {std::size_t{1}, std::size_t{1023}, std::size_t{1024}, std::size_t{1025}, std::size_t{3000}}) {
    SCOPED_TRACE(length);
    const std::string source = SampleBytes(length, static_cast<unsigned>(length));
    Write("Orbelo_bak.rtf", source);
    ASSERT_TRUE(TryConvertHelpFile(st, win, "Orbelo_bak.rtf", "Orbelo.bin"));
    const std::string out = Read("Orbelo.bin");
    ASSERT_EQ(out.size(), length);

    // A second generator with the same seed works out the expected bytes in one pass. A reseed or
    // a lost draw at a block border would change everything after byte 1024.
    std::mt19937 draws(HelpKeySeed(length, 'O' + 'O', st.Phi, st.PiValue));
    std::string expected = source;
    // A draw has 32 bits; the shift keeps the top eight, a value from 0 to 255.
    for (char& c : expected) c = static_cast<char>(static_cast<unsigned char>(c) ^ (draws() >> 24));
    EXPECT_EQ(out, expected);
    // The conversion in memory must agree with the one from file to file, since the two are used
    // on each other's output.
    EXPECT_EQ(out, ConvertHelpBytes(source, FirstCharacterSum("Orbelo_bak.rtf", "Orbelo.bin"), st.Phi, st.PiValue));
  }
}

TEST_F(HelpStoreTest, ConvertingTwiceWithTheSameNameSumGivesTheSourceBack) {
  struct Case { const char *x, *y, *z; };
  // 'O' + 'O' both times; 'A' + 'B' then 'B' + 'A'; accented first letters count by their code.
  const Case cases[] = {{"Orbelo_bak.rtf", "Orbelo.bin", "Orbelo.rtf"},
                        {"Aide.rtf", "Brouillé.bin", "Aide2.rtf"},
                        {"été.txt", "à.bin", "ébène.txt"}};
  const std::string source = SampleBytes(2500, 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    // The way back has the key of the way out only if the sums agree: 'A' + 'B' = 65 + 66 = 131,
    // and 'B' + 'A' is the same.
    ASSERT_EQ(FirstCharacterSum(c.x, c.y), FirstCharacterSum(c.y, c.z));
    Write(c.x, source);
    ASSERT_TRUE(TryConvertHelpFile(st, win, c.x, c.y));
    ASSERT_TRUE(TryConvertHelpFile(st, win, c.y, c.z));
    // Without this, a conversion that copied the bytes unchanged would pass.
    EXPECT_NE(Read(c.y), source);
    EXPECT_EQ(Read(c.z), source);
  }
}

TEST_F(HelpStoreTest, OtherNameSumOrLengthGivesAnotherKey) {
  const std::string source = SampleBytes(100, 3);
  const float phi = st.Phi, pi = st.PiValue;
  const std::string once = ConvertHelpBytes(source, 'O' + 'O', phi, pi);
  // The sum is 159 instead of 158, which seeds another stream.
  EXPECT_NE(ConvertHelpBytes(once, 'O' + 'P', phi, pi), source);
  // A longer file is not the shorter one's key followed by more bytes.
  const std::string longer = ConvertHelpBytes(source + "x", 'O' + 'O', phi, pi);
  EXPECT_NE(longer.substr(0, 100), once);
}

TEST_F(HelpStoreTest, AccentedFirstLettersCountByTheirCode) {
  EXPECT_EQ(FirstCharacterSum("Orbelo.bin", "Orbelo.rtf"), 79u + 79u);
  // In UTF-8 both letters start with the byte C3, so a sum of first bytes could not tell them
  // apart. The character codes give 233 + 224 = 457.
  EXPECT_EQ(FirstCharacterSum("é", "à"), 0xE9u + 0xE0u);
  // An empty name adds 0.
  EXPECT_EQ(FirstCharacterSum("", "A"), 65u);
}

// Covers a destination that does not exist and one that does: the first is not created, the second
// keeps its bytes, and no temporary file stays behind.
TEST_F(HelpStoreTest, MissingSourceWritesNothingAndKeepsTheDestination) {
  EXPECT_FALSE(TryConvertHelpFile(st, win, "Absent.rtf", "Neuf.bin"));
  EXPECT_FALSE(Exists("Neuf.bin"));
  Write("Orbelo.bin", "ancien");
  ConvertHelpFile(st, win, "Absent.rtf", "Orbelo.bin");
  EXPECT_EQ(Read("Orbelo.bin"), "ancien");
  EXPECT_FALSE(HasTemporary());
  EXPECT_FALSE(win.Busy);
}

TEST_F(HelpStoreTest, BusyPointerWhileConverting) {
  Write("Orbelo.bin", "abc");
  ConvertHelpFile(st, win, "Orbelo.bin", "Orbelo.rtf");
  // The pointer was switched to busy once and is back to normal afterwards.
  EXPECT_EQ(win.BusyCount, 1);
  EXPECT_FALSE(win.Busy);
}

// Writing over the old file without cutting it would leave 4995 of its bytes after the new 5.
TEST_F(HelpStoreTest, ALongerOldDestinationIsReplacedWhole) {
  Write("Orbelo.rtf", std::string(5000, 'x'));
  Write("Orbelo.bin", "court");
  ASSERT_TRUE(TryConvertHelpFile(st, win, "Orbelo.bin", "Orbelo.rtf"));
  EXPECT_EQ(Read("Orbelo.rtf").size(), 5u);
}

// The committed help document, through the store the build made beside the program.
TEST_F(HelpStoreTest, TheBuiltStoreGivesBackTheCommittedDocument) {
  const std::string document = ReadPath(std::string(ORBELO_SOURCE_DIR) + "/resources/help/orbelo_aide.rtf");
  const std::string store = ReadPath(std::string(ORBELO_APP_DIR) + "/Orbelo.bin");
  ASSERT_FALSE(document.empty());
  ASSERT_EQ(store.size(), document.size()) << "the help files are built with the program";
  EXPECT_NE(store, document);
  EXPECT_FALSE(std::filesystem::exists(std::string(ORBELO_APP_DIR) + "/Orbelo_bak.rtf"));

  // Decoding works on a copy in the test folder, so the store beside the program is left alone.
  Write("Orbelo.bin", store);
  ASSERT_TRUE(TryConvertHelpFile(st, win, "Orbelo.bin", "Orbelo.rtf"));
  EXPECT_EQ(Read("Orbelo.rtf"), document);
}

// ---- The start-up refresh.

class RefreshTest : public HelpStoreTest {
 protected:
  const std::string plain = "{\\rtf1 Principes Utilisation A propos, nouvelle version}";
  // Not a converted text, so bytes equal to it afterwards can only mean that the store was not
  // rebuilt.
  const std::string oldStore = "ancien contenu du magasin";

  // The plain text `offset` newer than the store (negative: older).
  void WriteBoth(std::chrono::seconds offset) {
    Write("Orbelo_bak.rtf", plain);
    Write("Orbelo.bin", oldStore);
    const auto storeTime = std::filesystem::last_write_time(PathOf("Orbelo.bin"));
    // The time is set from the store's own time and not from the clock, so the gap is exactly the
    // offset however long the two writes took.
    std::filesystem::last_write_time(PathOf("Orbelo_bak.rtf"), storeTime + offset);
  }
  // The sum belongs to "Orbelo_bak.rtf" and "Orbelo.bin", the source and destination of the
  // refresh.
  std::string Rebuilt() const { return ConvertHelpBytes(plain, 'O' + 'O', st.Phi, st.PiValue); }
};

TEST_F(RefreshTest, NewerPlainTextRebuildsTheStore) {
  WriteBoth(std::chrono::seconds(1));
  RefreshHelpStore(st, win);
  EXPECT_EQ(Read("Orbelo.bin"), Rebuilt());
  EXPECT_TRUE(win.Messages.empty());
  EXPECT_FALSE(HasTemporary());
  // The rebuilt store decodes into the plain text for the help commands.
  ASSERT_TRUE(TryConvertHelpFile(st, win, "Orbelo.bin", "Orbelo.rtf"));
  EXPECT_EQ(Read("Orbelo.rtf"), plain);
}

// Only a strictly newer plain text counts, so an offset of 0 must not convert. The unchanged file
// time also rules out a rewrite with the same bytes.
TEST_F(RefreshTest, EqualOrOlderPlainTextLeavesTheStore) {
  for (int offset : {0, -1, -3600}) {
    SCOPED_TRACE(offset);
    WriteBoth(std::chrono::seconds(offset));
    const auto before = std::filesystem::last_write_time(PathOf("Orbelo.bin"));
    RefreshHelpStore(st, win);
    EXPECT_EQ(Read("Orbelo.bin"), oldStore);
    EXPECT_EQ(std::filesystem::last_write_time(PathOf("Orbelo.bin")), before);
  }
  EXPECT_TRUE(win.Messages.empty());
}

TEST_F(RefreshTest, EitherFileMissingDoesNothing) {
  Write("Orbelo_bak.rtf", plain);
  RefreshHelpStore(st, win);
  EXPECT_FALSE(Exists("Orbelo.bin"));  // a missing store is not made here

  std::filesystem::remove(PathOf("Orbelo_bak.rtf"));
  Write("Orbelo.bin", oldStore);
  RefreshHelpStore(st, win);
  EXPECT_EQ(Read("Orbelo.bin"), oldStore);
  EXPECT_TRUE(win.Messages.empty());
  // The pointer never turned busy, so no conversion was started in either case.
  EXPECT_EQ(win.BusyCount, 0);
}

// The plain text is newer, so the refresh does try. The failed write must cost neither the old
// store nor the session: one message is shown, the program is not told to quit and the pointer is
// back to normal.
TEST_F(RefreshTest, AStoreThatCannotBeRewrittenIsKept) {
  WriteBoth(std::chrono::seconds(5));
  // A disc that takes no more bytes: the new store cannot be written.
  {
    FileSizeLimit full(0);
    RefreshHelpStore(st, win);
  }
  EXPECT_EQ(Read("Orbelo.bin"), oldStore);
  ASSERT_EQ(win.Messages.size(), 1u);
  EXPECT_NE(win.Messages[0].find("l'ancien fichier d'aide est gardé"), std::string::npos);
  EXPECT_FALSE(win.QuitCalled);
  EXPECT_FALSE(win.Busy);
}

}  // namespace
