// Asset register timings on 10,000 assets with 100,000 value changes over ten years: the five
// totals of the assets page, and the first screen of the asset grid with every asset valued at
// the period's end (the values read afresh for another date each run).
#include "bench.h"

#include <assets/assetstore.h>
#include <assets/valuation.h>

#include <data/UDM.h>
#include <data/newuserdata.h>

#include <QDir>
#include <QRandomGenerator>

namespace bench {

// Fills the register through prepared SQL inside one transaction, committed only after both loops.
// The seed is fixed, so every run and every bench that calls this gets the same assets and
// changes.
void fillRegister(data::TDM &dm, int assets, int changes)
{
    QRandomGenerator gen(17);
    const QDate first(2017, 1, 1);
    // All inserts of both tables share this transaction; nothing is committed until the last value
    // change is in.
    data::Transaction tr(dm.db());
    data::Statement b = dm.db().prepare("INSERT INTO " + dm.tbBens().sqlName() +
                                        " (Codigo, DtAquisicao, VlrAquisicao, Descricao, CodCat)"
                                        " VALUES (?, ?, ?, ?, ?)");
    // Asset codes run from 1 to `assets`; the value-change loop draws its asset codes from that
    // same range.
    for (int i = 1; i <= assets; ++i) {
        b.reset();
        // Values follow the column list: code, acquisition date as ISO text 0 to 3649 days after
        // 2017-01-01, acquisition value in [10000, 50000000), description, category 1 to 9
        // (bounded's upper limit is exclusive).
        b.bindAll({i, first.addDays(gen.bounded(3650)).toString(Qt::ISODate),
                   qint64(gen.bounded(10000, 50000000)), QString("Bem %1").arg(i),
                   gen.bounded(1, 10)});
        b.step();
    }
    data::Statement v = dm.db().prepare("INSERT INTO " + dm.tbBensVlr().sqlName() +
                                        " (CodBem, Data, TipoVlr, Valor) VALUES (?, ?, ?, ?)");
    for (int i = 0; i < changes; ++i) {
        v.reset();
        // bounded(1, assets + 1) gives 1..assets, so each change names an existing asset; TipoVlr
        // is 0 or 1, and the date spans the same ten years.
        v.bindAll({gen.bounded(1, assets + 1),
                   first.addDays(gen.bounded(3650)).toString(Qt::ISODate), gen.bounded(2),
                   qint64(gen.bounded(100, 100000))});
        v.step();
    }
    tr.commit();
    // Refreshed after the commit, once every row of both tables is in.
    dm.tbBens().refresh();
}

void runAssetsBench(const Options &o)
{
    const QString dir = o.workDir + "/bookAssets";
    QDir().mkpath(dir);
    data::TDM dm;
    dm.DataModuleCreate(dir);
    // The setup order matters: first-run install, shared tables, the user's tables under "0001",
    // then the user's files, and only then the register is filled.
    data::installFirstRun(dm.db(), {2026, 12, 10});
    dm.openSharedTables();
    dm.pointUserTables("0001");
    dm.OpenUserFiles();
    fillRegister(dm, 10000, 100000);
    const assets::Register reg = assets::Register::of(dm);

    // Each timed run adds its result to sink, so the work has a used result; the check at the end
    // reads it.
    qint64 sink = 0;
    report("asset totals (10,000 assets, 100,000 changes)",
           medianMs(o.repetitions,
                    [&] {
                        sink += assets::CalcularValorDosBens(reg, {2026, 6, 1}, {2026, 6, 30},
                                                             {2026, 12, 10})
                                    .SlAtuBens.centavos();
                    }),
           o.repetitions);
    assets::AssetValues values(reg);
    dm.tbBens().setIndexName("IdxCodCat");
    int month = 0;
    report("asset grid's first 20 rows valued at the period's end",
           medianMs(o.repetitions,
                    [&] {
                        // Another month each run, so the values are read again.
                        values.setDate(QDate(2020, 1, 1).addMonths(++month).addDays(-1));
                        // Only the first 20 rows in category-index order are read, each through
                        // its computed ValorAtual.
                        for (int r = 0; r < 20; ++r)
                            sink += dm.tbBens().recordAt(r).calc.value("ValorAtual").toLongLong();
                    }),
           o.repetitions);
    if (sink == 42)
        report("(sink)", 0, 0);
}

} // namespace bench
