// Reading a data table whose header row is very wide (a generated export,
// or a hostile file): the time grows with the width, not with its square.
// Reported per width: the time to read the table.

#include "merge/data_table.h"
#include "merge/merge_error.h"
#include "merge/record_range.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

QByteArray WideTable(int Columns)
{
    QByteArray header, row;
    header.reserve(Columns * 12);
    row.reserve(Columns * 2);
    for (int i = 0; i < Columns; ++i) {
        header += "Spalte" + QByteArray::number(i) + ';';
        row += "x;";
    }
    return header + "Ende\n" + row + "y\n";
}

void BM_WideHeader(benchmark::State& State)
{
    const int columns = static_cast<int>(State.range(0));
    const QByteArray bytes = WideTable(columns);
    for (auto _ : State) {
        const TDataTable table = ParseDataTable(bytes, QStringLiteral("breit.csv"));
        benchmark::DoNotOptimize(table.Columns->size());
    }
    State.counters["columns"] = columns;
}
BENCHMARK(BM_WideHeader)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A record choice at the limit: the work stays bounded however long the text.
void BM_RecordChoiceAtTheLimit(benchmark::State& State)
{
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("1-60000,");
    text += QStringLiteral("1");
    for (auto _ : State) {
        try {
            ParseRecordRange(text, 60000);
        } catch (const EMergeError&) {
        }
    }
}
BENCHMARK(BM_RecordChoiceAtTheLimit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
