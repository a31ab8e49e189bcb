// A file manager's thumbnail of any file named like a label: either refused
// with a German message before drawing, or a picture of the asked size,
// within the thumbnailer's budget (the replay and the fuzzer run under the
// sanitizers, which catch what the budget would have to stop).

#include "fuzz_support.h"

#include "cli/cli_thumbnail.h"

#include <QImage>

#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzEnsureGuiApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size > size_t(kThumbnailMaxFileBytes))
        return 0;  // the command refuses such files before reading them
    const QByteArray Bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
    constexpr int kSize = 128;
    QImage Thumb;
    try {
        Thumb = LabelThumbnail(Bytes, QStringLiteral("fuzz.pellwerk"), kSize);
    } catch (const std::runtime_error& E) {
        const QString Message = QString::fromUtf8(E.what());
        if (!Message.startsWith(QStringLiteral("Etikett \"fuzz.pellwerk\" konnte nicht geladen werden: ")))
            FuzzFail("a refusal names the label", QStringLiteral("Etikett …"), Message);
        return 0;
    }
    if (std::max(Thumb.width(), Thumb.height()) != kSize || std::min(Thumb.width(), Thumb.height()) < 1)
        FuzzFail("the longer side has the asked size", QString::number(kSize),
                 QStringLiteral("%1 × %2").arg(Thumb.width()).arg(Thumb.height()));
    return 0;
}
