/*
 * Builds the lower tabs with a sheet's staff, amounts and notes, and fills them later through the
 * widget pointers collected in TPestanasPieHoja. Qt parents own the widgets, so the struct must
 * not be used once the tab control is destroyed.
 */
#include "app/routes/forms/pie_hoja_forms.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace routes {
namespace {

QPlainTextEdit* MemoPieHoja(QTabWidget& pestanas, const char* nombre) {
  auto* m = new QPlainTextEdit(&pestanas);
  m->setObjectName(QLatin1String(nombre));
  m->setReadOnly(true);
  return m;
}

// Returns just the label for the figure; the box around it belongs to padre. Without a nota no
// second line is added.
QLabel* ImportePieHoja(QWidget* padre, QHBoxLayout& fila, const char* titulo, const char* nombre,
                       const char* nota = nullptr) {
  auto* caja = new QGroupBox(QString::fromUtf8(titulo), padre);
  auto* capa = new QVBoxLayout(caja);
  auto* cifra = new QLabel(caja);
  cifra->setObjectName(QLatin1String(nombre));
  cifra->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  capa->addWidget(cifra);
  if (nota != nullptr) capa->addWidget(new QLabel(QString::fromUtf8(nota), caja));
  fila.addWidget(caja);
  return cifra;
}

}  // namespace

TPestanasPieHoja AnadirPestanasPieHoja(QTabWidget& pestanas) {
  TPestanasPieHoja p;
  p.operarios = MemoPieHoja(pestanas, "DbmConductores");
  pestanas.addTab(p.operarios, "Conductores/Operarios");
  auto* importes = new QWidget(&pestanas);
  importes->setObjectName("TsImportes");
  auto* fila = new QHBoxLayout(importes);
  p.ingresos = ImportePieHoja(importes, *fila, " Ingresos ", "DbtIngresos");
  p.gastos = ImportePieHoja(importes, *fila, " Gastos ", "DbtGastos");
  p.total = ImportePieHoja(importes, *fila, " Importe Total ", "DbtTotal", "Ingresos - Gastos");
  // The stretch takes the spare width, keeping the three boxes together at the left.
  fila->addStretch(1);
  pestanas.addTab(importes, "Importes");
  p.notas = MemoPieHoja(pestanas, "DbmNotas");
  pestanas.addTab(p.notas, "Notas");
  return p;
}

// The pointers are used unchecked, so pie must come from AnadirPestanasPieHoja; a default-built
// one holds nulls. The total arrives as text and is not calculated here.
void MostrarPieHoja(const TPestanasPieHoja& pie, const TPieHojaRuta& datos) {
  pie.operarios->setPlainText(datos.operarios);
  pie.notas->setPlainText(datos.observaciones);
  pie.ingresos->setText(datos.ingresos);
  pie.gastos->setText(datos.gastos);
  pie.total->setText(datos.total);
}

}  // namespace routes
