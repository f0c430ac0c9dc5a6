// The station directory's window with 10 000 results from a loopback
// stand-in: the time from the whole answer's arrival to the rows painted
// (reading the JSON, filling the model, laying out and painting the view),
// the time to scroll to the end and paint, and the process's memory after.

#include "player/directory/DirectoryClient.h"
#include "player/directory/DirectoryResultModel.h"
#include "player/directory/DirectoryWindow.h"
#include "tests/player/directory/DirectoryMock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int Results = 10000;

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toDouble() / 1024.0;
    return 0;
}

struct Setup {
    QTemporaryDir cache;
    DirectoryMock mock{0};
    DirectoryWindow window{DirectoryWindow::Host{}, MediaProxy::direct()};
    QTableView* view = nullptr;
    qint64 arrived = 0;
    qint64 shown = 0;
    QElapsedTimer clock;

    Setup()
    {
        qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
        mock.answerSearches(HttpReply::ok(DirectoryMock::stationsJson(Results)));
        window.setPageSize(Results);
        window.show();
        view = window.findChild<QTableView*>(QStringLiteral("resultView"));
        clock.start();
        QObject::connect(&window.client(), &DirectoryClient::searchAnswerArrived, [this] { arrived = clock.nsecsElapsed(); });
        QObject::connect(&window, &DirectoryWindow::resultsShown, [this] {
            view->viewport()->repaint(); // painted now, not at the next event
            shown = clock.nsecsElapsed();
        });
    }

    // One search, answered whole; the time from its arrival to the rows painted.
    double searchSeconds()
    {
        shown = 0;
        window.searchNow();
        while (shown == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return static_cast<double>(shown - arrived) / 1e9;
    }
};

void BM_AnswerToRowsShown(benchmark::State& state)
{
    Setup setup;
    for (auto _ : state)
        state.SetIterationTime(setup.searchSeconds());
    state.counters["rows"] = setup.window.results().rowCount();
    state.counters["rss_MiB"] = residentMiB();
}
BENCHMARK(BM_AnswerToRowsShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ScrollToEndAndBack(benchmark::State& state)
{
    Setup setup;
    setup.searchSeconds();
    for (auto _ : state) {
        setup.view->scrollToBottom();
        setup.view->viewport()->repaint();
        setup.view->scrollToTop();
        setup.view->viewport()->repaint();
    }
    state.counters["rows"] = setup.window.results().rowCount();
}
BENCHMARK(BM_ScrollToEndAndBack)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
