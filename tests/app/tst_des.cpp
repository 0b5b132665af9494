/*
 * Checks DES and the password text built on it, from the single block up to the stored string.
 * Published answers first pin down DesMakeSubkeys and DesCryptBlock in both directions. The next
 * tests fix how DesKeyFromText folds a text of any length into eight key bytes. The rest covers
 * EncodePassword and DecodePassword: length and form of the stored digits, the way back, and what
 * malformed or short texts and wrong keys give. Stored passwords depend on each of these details,
 * so a change that breaks a test here would also make existing ones unreadable.
 */
#include "app/Sys_DESCrypt.h"
#include "app/Sys_Functions.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Expects 16 hexadecimal digits. Eight bytes are read without a length check, so a shorter text
// would reach past the end.
DesBlock blockFromHex(const char *hex)
{
    const QByteArray b = QByteArray::fromHex(hex);
    DesBlock out{};
    for (int i = 0; i < 8; ++i)
        out[std::size_t(i)] = std::uint8_t(b[i]);
    return out;
}

DesKey keyFromHex(const char *hex)
{
    return blockFromHex(hex);
}

// Upper case, so that results can be compared directly with the digits in the tables.
QByteArray hexOf(const DesBlock &b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), 8).toHex().toUpper();
}

} // namespace

class TestDes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Known answers of the standard (FIPS PUB 46 worked example, NBS validation set).
    void standardVectors_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("cipher");
        QTest::newRow("worked example") << QByteArray("133457799BBCDFF1") << QByteArray("0123456789ABCDEF")
                                        << QByteArray("85E813540F0AB405");
        QTest::newRow("zero key and block") << QByteArray("0000000000000000") << QByteArray("0000000000000000")
                                            << QByteArray("8C84C143789C964E");
        QTest::newRow("variable plaintext 1") << QByteArray("0101010101010101") << QByteArray("8000000000000000")
                                              << QByteArray("95F8A5E5DD31D900");
        // The row before with plain and cipher text swapped. Under this key enciphering is its own
        // inverse, so the swap holds in the same direction.
        QTest::newRow("inverse permutation") << QByteArray("0101010101010101") << QByteArray("95F8A5E5DD31D900")
                                             << QByteArray("8000000000000000");
        QTest::newRow("variable key 1") << QByteArray("8001010101010101") << QByteArray("0000000000000000")
                                        << QByteArray("95A8D72813DAA94D");
        QTest::newRow("permutation operation") << QByteArray("10316E028C8F3B4A") << QByteArray("0000000000000000")
                                               << QByteArray("82DCBAFBDEAB6602");
        QTest::newRow("substitution table 1") << QByteArray("7CA110454A1A6E57") << QByteArray("01A1D6D039776742")
                                              << QByteArray("690F5B0D9A26939B");
        QTest::newRow("substitution table 2") << QByteArray("0131D9619DC1376E") << QByteArray("5CD54CA83DEF57DA")
                                              << QByteArray("7A389D10354BD271");
        QTest::newRow("to zero") << QByteArray("0E329232EA6D0D73") << QByteArray("8787878787878787")
                                 << QByteArray("0000000000000000");
        QTest::newRow("now is t") << QByteArray("0123456789ABCDEF") << QByteArray("4E6F772069732074")
                                  << QByteArray("3FA40E8A984D4815");
    }
    // Both directions go through the same DesCryptBlock and differ just in the subkeys, so each
    // row checks the two key schedules against each other.
    void standardVectors()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, cipher);
        const DesKey k = keyFromHex(key.constData());
        const DesBlock enciphered =
            DesCryptBlock(DesMakeSubkeys(k, DesDirection::Encipher), blockFromHex(plain.constData()));
        QCOMPARE(hexOf(enciphered), cipher);
        const DesBlock deciphered =
            DesCryptBlock(DesMakeSubkeys(k, DesDirection::Decipher), blockFromHex(cipher.constData()));
        QCOMPARE(hexOf(deciphered), plain);
    }

    // DES uses seven bits of each key byte. Flipping the lowest bit, such as 13 to 12 and 34 to
    // 35, must give the cipher text of the worked example again.
    void parityBitsAreIgnored()
    {
        // 133457799BBCDFF1 with every low bit flipped.
        const DesBlock c = DesCryptBlock(DesMakeSubkeys(keyFromHex("123556789ABDDEF0"), DesDirection::Encipher),
                                         blockFromHex("0123456789ABCDEF"));
        QCOMPARE(hexOf(c), QByteArray("85E813540F0AB405"));
    }

    // Counting from 1, byte n of the text is added to key byte n modulo 8, which is why the first
    // lands in byte 1 and the eighth in byte 0.
    void keyFromText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("empty") << QByteArray() << QByteArray("0000000000000000");
        QTest::newRow("one byte lands in key byte 1") << QByteArray("A") << QByteArray("0041000000000000");
        QTest::newRow("eighth byte lands in key byte 0") << QByteArray("ABCDEFGH") << QByteArray("4841424344454647");
        // "A" and "I" meet in key byte 1: 41 + 49 = 8A.
        QTest::newRow("ninth byte is added to key byte 1")
            << QByteArray("ABCDEFGHI") << QByteArray("488A424344454647");
        // F0 + 20 = 110, of which 10 is kept. The carry is dropped and does not reach a
        // neighbouring byte. The length is given because of the zero bytes inside.
        QTest::newRow("additions wrap") << QByteArray("\xF0\x00\x00\x00\x00\x00\x00\x00\x20", 9)
                                        << QByteArray("0010000000000000");
    }
    void keyFromText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, key);
        QCOMPARE(hexOf(DesKeyFromText(text)), key);
    }

    void keyTextCountsItsUtf8Bytes()
    {
        // 钥 is the three bytes E9 92 A5.
        QCOMPARE(hexOf(DesKeyFromText(u"钥"_s)), QByteArray("00E992A500000000"));
    }

    // Each started block of eight bytes gives 16 digits, and an empty password still takes one
    // block. So 50 bytes need 7 blocks and 112 digits, while exactly 8 bytes get no extra padding
    // block. Bytes are counted, not characters: four Chinese ones make 12 bytes, hence 32 digits.
    void storedLength_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("digits");
        QTest::newRow("empty") << QString() << 16;
        QTest::newRow("8 bytes") << u"12345678"_s << 16;
        QTest::newRow("9 bytes") << u"123456789"_s << 32;
        QTest::newRow("editor limit of 50") << QString(50, u'x') << 112;
        QTest::newRow("Chinese, 3 bytes each") << u"密码口令"_s << 32;
    }
    void storedLength()
    {
        QFETCH(QString, password);
        QFETCH(int, digits);
        const QString stored = EncodePassword(password, u"admin"_s);
        QCOMPARE(stored.size(), digits);
        QCOMPARE(stored, stored.toUpper());
        for (QChar c : stored)
            QVERIFY2(QStringLiteral("0123456789ABCDEF").contains(c), qPrintable(stored));
    }

    // An empty key text folds to eight zero bytes, so the result equals the "zero key and block"
    // answer above.
    void emptyPasswordIsOneZeroBlock()
    {
        QCOMPARE(EncodePassword(QString(), QString()), u"8C84C143789C964E"_s);
    }

    // The zero bytes that fill up the last block must be gone after deciphering, or "abc" would
    // come back with five of them attached. Blanks at either end are part of the password and
    // stay.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("key");
        QTest::newRow("empty") << QString() << u"admin"_s;
        QTest::newRow("short") << u"abc"_s << u"admin"_s;
        QTest::newRow("exactly one block") << u"ABCDEFGH"_s << u"user01"_s;
        QTest::newRow("several blocks") << u"a rather long password, 35 letters"_s << u"zhangsan"_s;
        QTest::newRow("Chinese") << u"密码123"_s << u"钥"_s;
        QTest::newRow("blanks kept") << u" pass word "_s << u"a"_s;
        QTest::newRow("long key folds") << u"secret"_s << u"averylongaccountname"_s;
        QTest::newRow("empty key") << u"secret"_s << QString();
    }
    void roundTrip()
    {
        QFETCH(QString, password);
        QFETCH(QString, key);
        const QString stored = EncodePassword(password, key);
        QCOMPARE(DecodePassword(stored, key), password);
        QCOMPARE(DecodePassword(stored.toLower(), key), password);
    }

    // The ninth byte shares key byte 1 with the first: "accounts1" gives 61 + 31 = 92 and
    // "accounts5" 61 + 35 = 96, which differ in a bit that DES uses.
    void keyTextChangesTheStoredText()
    {
        const QString a = EncodePassword(u"same"_s, u"alice"_s);
        const QString b = EncodePassword(u"same"_s, u"bob"_s);
        QVERIFY(a != b);
        // The ninth and later bytes of an account name count too (apart from the key's parity
        // bits: names whose bytes differ only in their lowest bit give the same key).
        QVERIFY(EncodePassword(u"same"_s, u"accounts1"_s) != EncodePassword(u"same"_s, u"accounts5"_s));
        QVERIFY(EncodePassword(u"same"_s, u"abcdefgh"_s) != EncodePassword(u"same"_s, u"abcdefghi"_s));
        // The same password and key always give the same text (how sign-in compares).
        QCOMPARE(EncodePassword(u"same"_s, u"alice"_s), a);
    }

    // Any character that is not a hexadecimal digit voids the whole text, even behind a complete
    // block. The result is an empty string, the same as for a stored empty password, so callers
    // cannot tell the two apart. The full-width digit shows that only ASCII digits count.
    void malformedStoredText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << QString();
        QTest::newRow("not hexadecimal") << u"8CA64DE9C1B123AZ"_s;
        QTest::newRow("blank inside") << u"8CA64DE9 1B123A7"_s;
        QTest::newRow("full-width digit") << u"８CA64DE9C1B123A7"_s;
        QTest::newRow("single non-hex at the end") << u"8C84C143789C964EG"_s;
    }
    void malformedStoredText()
    {
        QFETCH(QString, stored);
        QCOMPARE(DecodePassword(stored, u"admin"_s), QString());
    }

    // Texts shorter than whole blocks: the missing bytes are zeros, and a single last digit is a
    // byte of its own. Under the key "k", "pw57360" enciphers to 577D0CA107F80000 and "pw1101"
    // to B3055E5CF59A0600.
    void shortTextsArePaddedWithZeroBytes_data()
    {
        // In the third row the last digit 6 becomes the byte 06, not 60, and one zero byte
        // follows, which completes B3055E5CF59A0600.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("password");
        QTest::newRow("whole block") << u"577D0CA107F80000"_s << u"pw57360"_s;
        QTest::newRow("two bytes short") << u"577D0CA107F8"_s << u"pw57360"_s;
        QTest::newRow("single digit at the end") << u"B3055E5CF59A6"_s << u"pw1101"_s;
        // Only the second block is filled up. It is the same text as the block on its own, which
        // works because blocks are enciphered independently of each other.
        QTest::newRow("second block short")
            << EncodePassword(u"ABCDEFGH"_s, u"k"_s) + u"577D0CA107F8"_s << u"ABCDEFGHpw57360"_s;
    }
    void shortTextsArePaddedWithZeroBytes()
    {
        QFETCH(QString, stored);
        QFETCH(QString, password);
        QCOMPARE(DecodePassword(stored, u"k"_s), password);
    }

    // A wrong key raises no error. The caller gets some other text and has to notice the
    // difference itself.
    void wrongKeyNeverGivesThePassword()
    {
        const QString stored = EncodePassword(u"password"_s, u"alice"_s);
        QVERIFY(DecodePassword(stored, u"mallory"_s) != u"password"_s);
    }
};

QTEST_GUILESS_MAIN(TestDes)
#include "tst_des.moc"
