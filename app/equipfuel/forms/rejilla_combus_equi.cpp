/*
 * Paints refuellings and their totals for the screens that share this grid. Titles, cell texts and
 * right alignment all go by one column order, so a column added or moved has to change in the
 * three together. Painting also picks the current row and hands its code back for the caller to
 * keep.
 */
#include "app/equipfuel/forms/rejilla_combus_equi.h"

#include <QGridLayout>
#include <QLabel>
#include <QTableWidget>

#include "common/controles_fecha.h"

namespace equipfuel {
namespace {

constexpr int kColumnasCombusEqui = 16;

// An unset value gives a blank cell; a stored zero is still written as a number.
QString NumeroRejillaEqui(const std::optional<double>& v, int decimales = 2) {
  return v ? common::FormatearNumero(*v, decimales) : QString();
}

}  // namespace

QStringList TitulosCombusEqui() {
  static const char* const titulos[kColumnasCombusEqui] = {
      "Fecha",         "Horas Ant.",     "Horas Act.",     "Horas Trabajo", "Cantidad", "Precio",
      "Importe",       "%Descuento",     "Descuento",      "Total",         "Consumo X Hora",
      "Combus. Propio", "Depósito",      "Surtidor",       "Forma de Pago", "Repostado Por..."};
  QStringList l;
  for (const char* t : titulos) l << QString::fromUtf8(t);
  return l;
}

int PintarFilasCombusEqui(QTableWidget& grid, const std::vector<TFilaCombusEqui>& filas, int actual) {
  grid.setRowCount(static_cast<int>(filas.size()));
  int fila_actual = -1;
  for (int f = 0; f < static_cast<int>(filas.size()); ++f) {
    const TFilaCombusEqui& r = filas[static_cast<std::size_t>(f)];
    const QString textos[kColumnasCombusEqui] = {
        common::TextoFecha(r.fecha),  NumeroRejillaEqui(r.horas_ant),      NumeroRejillaEqui(r.horas_act),
        NumeroRejillaEqui(r.horas_trabajo), NumeroRejillaEqui(r.cantidad), NumeroRejillaEqui(r.precio, 6),
        NumeroRejillaEqui(r.importe), NumeroRejillaEqui(r.tipo_descuento), NumeroRejillaEqui(r.descuento),
        NumeroRejillaEqui(r.total),   NumeroRejillaEqui(r.consumo),        r.propio,
        r.deposito,                   r.surtidor,                          r.forma_pago,
        r.repos_por};
    for (int c = 0; c < kColumnasCombusEqui; ++c) {
      auto* item = new QTableWidgetItem(textos[c]);
      // Columns 1 to 10, "Horas Ant." to "Consumo X Hora", hold the figures.
      if (c >= 1 && c <= 10) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grid.setItem(f, c, item);
    }
    if (r.codigo == actual) fila_actual = f;
  }
  // With three rows and no match for actual, row 2 becomes current and its code is returned;
  // without rows the index stays at -1 and the result is 0.
  if (fila_actual < 0 && !filas.empty()) fila_actual = static_cast<int>(filas.size()) - 1;
  if (fila_actual < 0) return 0;
  // Can emit the grid's current-cell signals, so a listener may be called while painting.
  grid.setCurrentCell(fila_actual, 0);
  return filas[static_cast<std::size_t>(fila_actual)].codigo;
}

QWidget* PanelTotalesCombusEqui(std::array<QLabel*, 4>& totales, bool historico) {
  auto* panel = new QWidget;
  panel->setObjectName("Panel5");
  auto* g = new QGridLayout(panel);
  const char* etiquetas[] = {historico ? "Total consumido:" : "Total consumido;", "Total importe:", "Total Horas:", "Consumo medio X Hora:"};
  const char* nombres[] = {"Repostado", "TotImporte", "TotHoras", "TotX1Hora"};
  for (int i = 0; i < 4; ++i) {
    // Fills downwards in pairs: captions 0 and 1 go to column 0 on rows 0 and 1, captions 2 and 3
    // to column 2, each figure one column to the right.
    g->addWidget(new QLabel(QString::fromUtf8(etiquetas[i])), i % 2, (i / 2) * 2);
    auto* valor = new QLabel;
    valor->setObjectName(nombres[i]);
    valor->setMinimumWidth(90);
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(valor, i % 2, (i / 2) * 2 + 1);
    // The panel owns the labels; the array only points to them.
    totales[static_cast<std::size_t>(i)] = valor;
  }
  g->setColumnStretch(4, 1);
  return panel;
}

void PintarTotalesCombusEqui(const std::array<QLabel*, 4>& totales, const calc::ConsumptionFigures& t, bool hay) {
  // Same order as the labels stored by PanelTotalesCombusEqui.
  const std::optional<double> valores[] = {t.cantidad, t.importe, t.horas, t.por_hora};
  for (int i = 0; i < 4; ++i) totales[static_cast<std::size_t>(i)]->setText(hay ? NumeroRejillaEqui(valores[i]) : QString());
}

}  // namespace equipfuel
