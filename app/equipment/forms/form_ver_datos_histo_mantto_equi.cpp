#include "app/equipment/forms/form_ver_datos_histo_mantto_equi.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/kit/forms/navegador_rejilla.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"

namespace equipos {

namespace {

QTableWidget* FichasHistoEqui(const char* nombre, const QStringList& titulos, const std::vector<QStringList>& filas) {
  auto* g = new QTableWidget;
  g->setObjectName(QLatin1String(nombre));
  app::lists::PrepararRejillaLineas(*g, titulos);
  for (const QStringList& f : filas) app::lists::AnadirFilaLinea(*g, 0, f);
  return g;
}

// A line grid with its navigator below (first, prior, next, last line),
// standing on the first line.
QWidget* ConNavegadorHistoEqui(QTableWidget* g, const char* navegador) {
  auto* w = new QWidget;
  auto* capa = new QVBoxLayout(w);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->addWidget(g, 1);
  capa->addWidget(kit::NavegadorRejilla(w, *g, navegador), 0, Qt::AlignLeft);
  if (g->rowCount() > 0) g->setCurrentCell(0, 0);
  return w;
}

}  // namespace

TFormVerDatosHistoManttoEqui::TFormVerDatosHistoManttoEqui(const TRegistroHistoManttoEqui& r,
                                                           const mantto::TLineasHistoMantto& l, QWidget* owner)
    : tFormBase(owner) {
  setObjectName("FormVerDatosHistoManttoEqui");
  setWindowTitle(QStringLiteral("Histórico de Mantenimiento"));
  resize(900, 520);
  auto* raiz = new QVBoxLayout(this);
  PcMantto = new QTabWidget(this);
  PcMantto->setObjectName("PcMantto");
  raiz->addWidget(PcMantto, 1);

  auto* tareas = new QWidget;
  auto* capa = new QVBoxLayout(tareas);
  auto* datos = new QWidget;
  datos->setObjectName("PanelDatos");
  auto* form = new QFormLayout(datos);
  form->addRow(QStringLiteral("Fecha"), new QLabel(common::TextoFecha(r.Fecha)));
  form->addRow(QStringLiteral("Horas"), new QLabel(common::FormatearImporte(r.Horas)));
  form->addRow(QStringLiteral("Taller"), new QLabel(r.STaller));
  form->addRow(QStringLiteral("Factura"), new QLabel(r.Factura));
  form->addRow(QStringLiteral("Documento escaneado"), new QLabel(r.Anverso));
  capa->addWidget(datos);
  auto* listas = new QHBoxLayout;
  auto lista = [](const QStringList& textos) {
    std::vector<QStringList> filas;
    for (const QString& t : textos) filas.push_back({t});
    return filas;
  };
  listas->addWidget(FichasHistoEqui("GridTareas", {QStringLiteral("Tareas realizadas")}, lista(l.Tareas)));
  listas->addWidget(FichasHistoEqui("GridOtrasTareas", {QStringLiteral("Otras tareas")}, lista(l.OtrasTareas)));
  capa->addLayout(listas, 1);
  PcMantto->addTab(tareas, QStringLiteral("Tareas"));

  auto* horas = FichasHistoEqui("PnlHorTra",
                                {"Fecha", "Operario", "Horas Trabajo", "Precio Hora", "Importe", "% Dcto",
                                 "Descuento", "Base Imponible", "% Aplicado", "Impuestos", "Total"},
                                l.ManoObra);
  PcMantto->addTab(ConNavegadorHistoEqui(horas, "NavHorTra"), QStringLiteral("Horas Trabajo"));
  auto* materiales = FichasHistoEqui(
      "PnlMat",
      {"Fecha", "Referencia artículo", "Artículo", "Familia", "Tipo", "Medida", "Proveedor", "Cod. de Barras",
       "Cantidad", "Precio", "Importe", "% Dcto", "Descuento", "Base Imponible", "% Aplicado", "Impuestos", "Total",
       "Notas", "Descontar de Almacén"},
      l.FichasMateriales);
  PcMantto->addTab(ConNavegadorHistoEqui(materiales, "NavMat"), QStringLiteral("Materiales"));
  auto* notas = new QPlainTextEdit(r.Notas);
  notas->setObjectName("DbmNotas");
  notas->setReadOnly(true);
  PcMantto->addTab(notas, QStringLiteral("Notas"));

  auto* botones = new QHBoxLayout;
  botones->addStretch();
  auto* cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
  cerrar->setObjectName("BtnCancelar");
  botones->addWidget(cerrar);
  raiz->addLayout(botones);
  connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormVerDatosHistoManttoEqui::FormShow() { PcMantto->setCurrentIndex(0); }

}  // namespace equipos
