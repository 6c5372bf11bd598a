#include "app/ppe/forms/form_histo_datos_epi.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/kit/forms/barra.h"
#include "app/ppe/forms/form_filtro_datos_epi.h"
#include "app/ppe/forms/form_filtro_histo_conductores.h"
#include "app/ppe/forms/form_lista_datos_epi.h"
#include "app/kit/forms/menu_botones.h"
#include "app/ppe/forms/rejilla_epi.h"
#include "common/controles_fecha.h"

namespace ppe {
namespace {

const char* const kCamposHisto[] = {"CANTIDAD", "S_EQUIPO", "FECHAENTREGA", "FECHACADUCA"};

QTableWidget* RejillaHisto(const char* nombre, const QStringList& titulos) {
  auto* g = new QTableWidget(0, static_cast<int>(titulos.size()));
  g->setObjectName(nombre);
  g->setHorizontalHeaderLabels(titulos);
  g->horizontalHeader()->setStretchLastSection(true);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return g;
}

}  // namespace

TFormHistoDatosEpi::TFormHistoDatosEpi(const calc::CalcContext& ctx, QString ini, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), ini_(ini), histo_(ctx, std::move(ini)) {
  setObjectName("FormHistoDatosEpi");
  setWindowTitle("Histórico Equipos de Protección Individual");
  auto* raiz = new QVBoxLayout(this);
  num_lineas_ = kit::CrearBarra<TFormHistoDatosEpi>(
      this, raiz, "PnlRegistros",
      {{"AccEliminar", "Eliminar", &TFormHistoDatosEpi::Eliminar},
       {"AccImprimir", "Imprimir", &TFormHistoDatosEpi::Imprimir},
       {"AccionFiltro", "Filtro", &TFormHistoDatosEpi::Filtro},
       {"AccionEliminarFiltro", "Eliminar filtro", &TFormHistoDatosEpi::EliminarFiltro},
       {"AccionFiltroPersonal", "Filtro Personal", &TFormHistoDatosEpi::FiltroPersonal},
       {"AccionEliminarFiltroPersonal", "Eliminar Filtro Personal", &TFormHistoDatosEpi::EliminarFiltroPersonal},
       {"AccionCerrar", "Salir", &TFormHistoDatosEpi::Cerrar}});
  auto* division = new QSplitter(Qt::Horizontal, this);
  raiz->addWidget(division, 1);
  auto* izquierda = new QWidget;
  auto* iz = new QVBoxLayout(izquierda);
  iz->setContentsMargins(0, 0, 0, 0);
  personas_ = RejillaHisto("GridConductores", {"Personal"});
  iz->addWidget(personas_, 1);
  num_personas_ = new QLabel;
  num_personas_->setObjectName("PnlNumReg");
  iz->addWidget(num_personas_);
  division->addWidget(izquierda);
  auto* derecha = new QWidget;
  auto* de = new QVBoxLayout(derecha);
  de->setContentsMargins(0, 0, 0, 0);
  lineas_ = RejillaHisto("GridHistoEpi", {"Cantidad", "Equipo", "Entregado", "Caduca"});
  de->addWidget(lineas_, 1);
  notas_ = new QPlainTextEdit;
  notas_->setObjectName("MObservaciones");
  notas_->setReadOnly(true);
  notas_->setMaximumHeight(60);
  de->addWidget(notas_);
  importes_ = new QLabel;
  importes_->setObjectName("LblImportes");
  importes_->setWordWrap(true);
  de->addWidget(importes_);
  division->addWidget(derecha);
  division->setStretchFactor(1, 1);
  connect(personas_, &QTableWidget::currentCellChanged, this, [this](int fila) {
    if (pintando_ || fila < 0 || fila >= static_cast<int>(histo_.Personas().size())) return;
    histo_.ElegirPersona(histo_.Personas()[fila].codigo);
    Pintar();
  });
  connect(lineas_, &QTableWidget::currentCellChanged, this, [this](int fila) {
    if (pintando_) return;
    const auto& filas = histo_.Filas();
    if (fila < 0 || fila >= static_cast<int>(filas.size())) {
      notas_->clear();
      importes_->clear();
      return;
    }
    const TFilaEpi& f = filas[fila];
    notas_->setPlainText(f.notas);
    importes_->setText(QStringLiteral("Precio: %1  Importe: %2  Descto.: %3  B. Imponible: %4  Impuestos: %5  Total: %6")
                           .arg(common::FormatearImporte(f.precio), common::FormatearImporte(f.importe),
                                common::FormatearImporte(f.descuento), common::FormatearImporte(f.base),
                                common::FormatearImporte(f.impuestos), common::FormatearImporte(f.total)));
  });
  connect(lineas_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    histo_.ClicTitulo(kCamposHisto[columna]);
    Pintar();
  });
  rejilla_ = new TRejillaEpi(ctx_, *lineas_, false);
  tamano_ = new TTamanoEpi(*this, ini_, {QStringLiteral("HistoDatosEpi"), QStringLiteral("FormAncho"),
                                         QStringLiteral("FormAlto"), 737, 560});
  kit::MenuDeBotones(*lineas_, *this, {"AccEliminar", "AccImprimir"});
  kit::MenuDeBotones(*personas_, *this, {"AccionFiltroPersonal", "AccionEliminarFiltroPersonal"});
}

void TFormHistoDatosEpi::FormShow() {
  tamano_->Aplicar();
  rejilla_->Aplicar();
  histo_.Mostrar();
  PintarPersonas();
  Pintar();
}

void TFormHistoDatosEpi::PintarPersonas() {
  pintando_ = true;
  const auto& personas = histo_.Personas();
  personas_->setRowCount(static_cast<int>(personas.size()));
  for (int i = 0; i < static_cast<int>(personas.size()); ++i) {
    personas_->setItem(i, 0, new QTableWidgetItem(personas[i].nombre));
    if (personas[i].codigo == histo_.Persona()) personas_->setCurrentCell(i, 0);
  }
  num_personas_->setText(QString::number(personas.size()));
  findChild<QToolButton*>("AccionEliminarFiltroPersonal")
      ->setEnabled(histo_.CriteriosPersonal().Empresa > 0 || histo_.CriteriosPersonal().Cargo > 0 ||
                   histo_.CriteriosPersonal().Estado >= 0);
  kit::ActualizarMenuDeBotones(*personas_);
  pintando_ = false;
}

void TFormHistoDatosEpi::Pintar() {
  pintando_ = true;
  const auto& filas = histo_.Filas();
  lineas_->setRowCount(static_cast<int>(filas.size()));
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    const TFilaEpi& f = filas[i];
    const QString textos[] = {common::FormatearNumero(f.cantidad, 2), f.equipo, common::TextoFecha(f.entrega),
                              common::TextoFecha(f.caduca)};
    for (int c = 0; c < 4; ++c) lineas_->setItem(i, c, new QTableWidgetItem(textos[c]));
  }
  num_lineas_->setText(QString::number(filas.size()));
  lineas_->setToolTip(histo_.Pista());
  findChild<QToolButton*>("AccEliminar")->setEnabled(!filas.empty());
  findChild<QToolButton*>("AccImprimir")->setEnabled(!histo_.Personas().empty());
  findChild<QToolButton*>("AccionEliminarFiltro")->setEnabled(histo_.Criterios().Activo());
  kit::ActualizarMenuDeBotones(*lineas_);
  pintando_ = false;
  if (!filas.empty()) lineas_->setCurrentCell(0, 0);
}

void TFormHistoDatosEpi::Eliminar() {
  histo_.Eliminar(lineas_->currentRow());
  Pintar();
}

void TFormHistoDatosEpi::Imprimir() {
  TFormFiltroListaDatosEpi lista(ctx_, ini_, histo_.Persona(), true, this);
  lista.ShowModal();
}

void TFormHistoDatosEpi::Filtro() {
  TFormFiltroDatosEpi filtro(ctx_, histo_.Criterios(), this);
  filtro.setWindowTitle("Criterio de Filtro");
  if (filtro.ShowModal() != QDialog::Accepted) return;
  histo_.AplicarFiltro(filtro.Criterios());
  Pintar();
}

void TFormHistoDatosEpi::EliminarFiltro() {
  histo_.EliminarFiltro();
  Pintar();
}

void TFormHistoDatosEpi::FiltroPersonal() {
  TFormFiltroHistoConductores filtro(ctx_, histo_.CriteriosPersonal(), this);
  if (filtro.ShowModal() != QDialog::Accepted) return;
  histo_.AplicarFiltroPersonal(filtro.Criterios());
  PintarPersonas();
  Pintar();
}

void TFormHistoDatosEpi::EliminarFiltroPersonal() {
  histo_.EliminarFiltroPersonal();
  PintarPersonas();
  Pintar();
}

void TFormHistoDatosEpi::Cerrar() { accept(); }

}  // namespace ppe
