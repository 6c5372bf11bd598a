// A grouped report with a sub-detail rendered to PDF and read back.
#include "platform/report/report.h"
#include "platform/report/standard_page.h"
#include "report_test_support.h"

#include <gtest/gtest.h>

#include <map>

using namespace platform::report;

namespace {

// Builds a two-level grouped report over in-memory rows, exports it to PDF and checks the text
// that pdftotext extracts. The fixture supplies the rows, and the report's callbacks keep running
// sums that flow from detail lines to vehicle footers to the company footer. The expected totals
// are then recomputed from the same lines and searched for in the PDF text. The sums are locals
// captured by reference, so the order in which bands fire decides whether the totals come out
// right.
struct Line {
  QString company, vehicle;
  int order;
  double amount;
};

// Gives 2 companies x 3 vehicles x 9 lines, orders 1 to 54. In each vehicle i = 0, 4 and 8 have
// amount zero, so "camión T0" keeps orders 2, 3, 4, 6, 7 and 8, and its total is 30 * 1.5 = 45.00.
// Vehicle names carry the company's initial, which lets the test key vehicle sums by name alone.
std::vector<Line> MakeLines() {
  std::vector<Line> lines;
  const QStringList companies = {QStringLiteral("Transportes Año"), QStringLiteral("Obras Norte")};
  int order = 0;
  for (const QString& company : companies)
    for (int v = 0; v < 3; ++v)
      for (int i = 0; i < 9; ++i) {
        ++order;
        lines.push_back({company, QStringLiteral("camión %1%2").arg(company.left(1)).arg(v),
                         order, (i % 4 == 0) ? 0.0 : order * 1.5});
      }
  return lines;
}

class ReportPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!report_test::HavePdfToText()) GTEST_SKIP() << "pdftotext is not installed: PDF text not checked";
    ASSERT_TRUE(dir_.Ok());
    lines_ = MakeLines();
    for (const Line& l : lines_) rows_.AddRow({l.company, l.vehicle, l.order, l.amount});
  }

  report_test::TempDir dir_;
  std::vector<Line> lines_;
  // Values are matched to columns by position, so SetUp must add them in this order.
  MemoryRows rows_{{"EMPRESA", "MATRICULA", "ORDEN", "IMPORTE"}};
  MemoryRows parts_{{"ORDEN", "PIEZA"}};
};

TEST_F(ReportPdf, TwoGroupsAndSubDetailPrintWithPageFrameOnEveryPage) {
  Report report;
  report.title = QStringLiteral("Listado de camiones");
  report.SetSource(&rows_);
  // A fixed print time makes the stamp on the pages predictable and lets the texts of two runs be
  // compared.
  report.SetPrintTime(QDateTime(QDate(2024, 3, 1), QTime(9, 30, 0)));
  AddStandardPage(report, [] {
    StandardPageData d;
    d.holder = QStringLiteral("Titular Año");
    d.user = QStringLiteral("usuario1");
    d.program_version = QStringLiteral("Programa 1.0");
    return d;
  }, {22, 7, QStringLiteral("Pág. %1 de %2")});

  double vehicle_sum = 0, company_sum = 0;
  report.before_print = [&](Report&) { vehicle_sum = company_sum = 0; };
  Group& company = report.AddGroupByField(QStringLiteral("EMPRESA"));
  company.header.height = 8;
  company.header.AddDataText(QRectF(0, 0, 120, 8), QStringLiteral("EMPRESA")).Bold();
  // Evaluated while the footer prints, so it sees the sum that the company's vehicle footers have
  // added by then.
  company.footer.AddExpression(QRectF(0, 0, 150, 6), [&](const RowView& row) {
    return QStringLiteral("TotEmpresa %1 = %2").arg(row.Text("EMPRESA")).arg(company_sum, 0, 'f', 2);
  });
  Group& vehicle = report.AddGroupByField(QStringLiteral("MATRICULA"));
  vehicle.header.AddDataText(QRectF(5, 0, 100, 6), QStringLiteral("MATRICULA"));
  Element& vehicle_total = vehicle.footer.AddLabel(QRectF(5, 0, 150, 6), QString());
  // The text is set before the sum is moved up and cleared. Clearing first would print 0.00 and
  // pass nothing to the company.
  vehicle.footer.before_print = [&](Band&, const RowView& row) {
    vehicle_total.text = QStringLiteral("TotVehiculo %1 = %2").arg(row.Text("MATRICULA")).arg(vehicle_sum, 0, 'f', 2);
    company_sum += vehicle_sum;
    vehicle_sum = 0;
    return true;
  };
  // The company level is fed by the vehicle footers and reset once printed.
  company.footer.Child().AddLabel(QRectF(0, 0, 10, 4), QStringLiteral(" "));
  // This hook exists for its side effect: returning false keeps the child band off the page.
  // Clearing in the footer's own before_print would come too early, since the expression above
  // still needs the sum.
  company.footer.Child().before_print = [&](Band&, const RowView&) {
    company_sum = 0;
    return false;
  };

  Band& detail = report.Detail();
  detail.height = 7;
  detail.AddExpression(QRectF(10, 0, 40, 6), [](const RowView& r) {
    return QStringLiteral("Linea%1").arg(r.Value("ORDEN").toInt(), 3, 10, QLatin1Char('0'));
  });
  detail.AddDataText(QRectF(60, 0, 30, 6), QStringLiteral("IMPORTE")).Align(Qt::AlignRight | Qt::AlignVCenter);
  detail.before_print = [&](Band&, const RowView& row) {
    if (row.Value("IMPORTE").toDouble() == 0) return false;  // zero lines are left out
    vehicle_sum += row.Value("IMPORTE").toDouble();
    return true;
  };
  // One row set serves every master line, so it is cleared before each refill. Order 8 gets 8 % 3
  // = 2 parts, Pieza8x0 and Pieza8x1; order 9 gets none.
  SubDetail& sub = report.AddSubDetail(QStringLiteral("Piezas"), &parts_, [&](const RowView& master) {
    parts_.Clear();
    const int order = master.Value("ORDEN").toInt();
    for (int k = 0; k < order % 3; ++k) parts_.AddRow({order, QStringLiteral("Pieza%1x%2").arg(order).arg(k)});
  });
  sub.detail.height = 5;
  sub.detail.AddDataText(QRectF(20, 0, 60, 5), QStringLiteral("PIEZA"));
  report.Summary().AddExpression(QRectF(0, 0, 100, 6), [&](const RowView&) { return QStringLiteral("FIN"); });

  PreparedReport prepared = report.Prepare();
  const QString pdf = dir_.File(QStringLiteral("camión.pdf"));
  QString error;
  ASSERT_TRUE(prepared.ExportPdf(pdf, &error)) << error.toStdString();
  const QStringList pages = report_test::PdfPages(pdf);
  ASSERT_GT(prepared.PageCount(), 1);
  // Also catches a failed pdftotext run, for which PdfPages returns an empty list.
  ASSERT_EQ(pages.size(), prepared.PageCount());

  const QString all = pages.join(QLatin1Char('\n'));
  for (int p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE(p + 1);
    EXPECT_TRUE(pages[p].contains(QStringLiteral("Pág. %1 de %2").arg(p + 1).arg(pages.size())));
    EXPECT_EQ(pages[p].count(QStringLiteral("Listado de camiones")), 2);  // header and footer
    EXPECT_TRUE(pages[p].contains(QStringLiteral("Titular Año")));
    EXPECT_TRUE(pages[p].contains(QStringLiteral("Programa 1.0")));
    EXPECT_TRUE(pages[p].contains(QStringLiteral("01/03/2024 09:30:00")));
  }

  // Rows in order, zero rows left out with their parts; groups closed with their sums.
  std::map<QString, double> by_vehicle, by_company;
  // Each search starts at the previous hit, so a line printed out of order is not found. The zero
  // padding keeps tags distinct: Linea005 is no prefix of Linea050.
  qsizetype at = 0;
  for (const Line& l : lines_) {
    const QString tag = QStringLiteral("Linea%1").arg(l.order, 3, 10, QLatin1Char('0'));
    if (l.amount == 0) {
      EXPECT_FALSE(all.contains(tag)) << tag.toStdString();
      EXPECT_FALSE(all.contains(QStringLiteral("Pieza%1x").arg(l.order)));
      continue;
    }
    const qsizetype found = all.indexOf(tag, at);
    ASSERT_GE(found, 0) << tag.toStdString();
    at = found;
    for (int k = 0; k < l.order % 3; ++k) {
      // A missing part gives -1, so this one comparison covers both absence and wrong position.
      const qsizetype part = all.indexOf(QStringLiteral("Pieza%1x%2").arg(l.order).arg(k), at);
      EXPECT_GT(part, found);
    }
    by_vehicle[l.vehicle] += l.amount;
    by_company[l.company] += l.amount;
  }
  // Ends as the position of the last company total, which the summary text must follow.
  qsizetype last_total = 0;
  for (const auto& [name, sum] : by_vehicle) {
    const QString total = QStringLiteral("TotVehiculo %1 = %2").arg(name).arg(sum, 0, 'f', 2);
    EXPECT_TRUE(all.contains(total)) << total.toStdString();
  }
  for (const auto& [name, sum] : by_company) {
    const QString total = QStringLiteral("TotEmpresa %1 = %2").arg(name).arg(sum, 0, 'f', 2);
    EXPECT_TRUE(all.contains(total)) << total.toStdString();
    last_total = std::max(last_total, all.indexOf(total));
  }
  EXPECT_GT(all.lastIndexOf(QStringLiteral("FIN")), last_total);
  EXPECT_TRUE(all.contains(QStringLiteral("camión T0")));
  EXPECT_TRUE(all.contains(QStringLiteral("Transportes Año")));

  // A second run starts its sums from zero again.
  PreparedReport again = report.Prepare();
  ASSERT_EQ(again.PageCount(), prepared.PageCount());
  const QString pdf2 = dir_.File(QStringLiteral("again.pdf"));
  ASSERT_TRUE(again.ExportPdf(pdf2));
  EXPECT_EQ(report_test::PdfPages(pdf2).join(QLatin1Char('\n')), all);
}

// Preparing needs no file, so the failure has to come from the export, through its result and the
// error text. The second export reuses the filled error string, so only its result is checked.
TEST_F(ReportPdf, UnwritableTargetIsReportedNotCrashing) {
  Report report;
  report.SetSource(&rows_);
  report.Detail().AddDataText(QRectF(0, 0, 50, 5), QStringLiteral("MATRICULA"));
  PreparedReport prepared = report.Prepare();
  QString error;
  EXPECT_FALSE(prepared.ExportPdf(dir_.File(QStringLiteral("missing/sub/x.pdf")), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(prepared.ExportPdf(QString(), &error));
}

}  // namespace
