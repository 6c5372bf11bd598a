#include "app/maintenance/forms/form_lineas_mantto.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/catalogues/forms/form_filtros_personal.h"
#include "app/lists/forms/columnas_lineas.h"
#include "app/maintenance/forms/barra_mantto.h"
#include "app/maintenance/forms/form_lineas_mantto_dialogos.h"
#include "app/kit/forms/navegador_lineas.h"
#include "app/purchasing/forms/form_ed_material_rep.h"

namespace mantto {

namespace {

const char* NombreVentana(TTipoLineasMantto tipo) {
  switch (tipo) {
    case TTipoLineasMantto::ManoObra:
      return "TFormHorasRepMantto";
    case TTipoLineasMantto::Materiales:
      return "TFormRepuMantto";
    case TTipoLineasMantto::TrabajoExterno:
      return "TFormTrabExtMantto";
  }
  return "";
}

// The totals groups at the right: their titles and label captions.
void CrearTotales(QHBoxLayout* fila, const TDescripcionLineas& d) {
  if (d.etiquetas.empty()) return;
  static const char* const kManoObra[] = {"Horas Trab.:", "Importe:", "Descuento:", "Base Impon:", "Impuestos:",
                                          "Total:"};
  static const char* const kMateriales[] = {"Importe:", "Descuento", "Base Impon:", "Impuestos:", "Total:"};
  auto grupo = [&](const QString& titulo, std::size_t desde, std::size_t hasta, const char* const* textos) {
    auto* caja = new QGroupBox(titulo);
    auto* rejilla = new QGridLayout(caja);
    for (std::size_t i = desde; i < hasta; ++i) {
      auto* valor = new QLabel;
      valor->setObjectName(d.etiquetas[i]);
      valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      rejilla->addWidget(new QLabel(QString::fromUtf8(textos[i - desde])), static_cast<int>(i - desde), 0);
      rejilla->addWidget(valor, static_cast<int>(i - desde), 1);
    }
    fila->addWidget(caja);
  };
  const bool externo = d.totales == kit::TTotalesLineas::TrabajoExterno;
  grupo(externo ? QStringLiteral(" Mano de obra  ") : QStringLiteral(" Total Mano de Obra "), 0, 6, kManoObra);
  if (externo) grupo(QStringLiteral(" Materiales  "), 6, 11, kMateriales);
}

}  // namespace

TFormLineasMantto::TFormLineasMantto(const calc::CalcContext& ctx, TEditorMantenimiento& editor,
                                     TTipoLineasMantto tipo, QString rutaIni, TDialogoLinea dialogo,
                                     std::function<void()> trasDialogo, QWidget* owner)
    : tFormBase(owner),
      ctx_(ctx),
      estado_(NombreVentana(tipo)),
      dialogo_(std::move(dialogo)),
      tras_dialogo_(std::move(trasDialogo)) {
  lista_ = std::make_unique<TListaLineasMantto>(ctx_, editor, tipo, estado_, std::move(rutaIni));
  Construir(true);
}

TFormLineasMantto::TFormLineasMantto(const calc::CalcContext& ctx, int vehiculo, int registro, TTipoLineasMantto tipo,
                                     QString rutaIni, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), estado_(NombreVentana(tipo)) {
  lista_ = std::make_unique<TListaLineasMantto>(ctx_, vehiculo, registro, tipo, estado_, std::move(rutaIni));
  Construir(false);
}

void TFormLineasMantto::Construir(bool editor) {
  const TDescripcionLineas& d = lista_->Descripcion();
  const TTipoLineasMantto tipo = lista_->Tipo();
  setObjectName(NombreVentana(tipo));
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  if (editor && tipo == TTipoLineasMantto::ManoObra) {
    CrearBarra<TFormLineasMantto>(this, raiz, "PnlNumReg",
                                  {{"AccionAnadir", "Añadir", &TFormLineasMantto::Anadir},
                                   {"AccionEditar", "Editar", &TFormLineasMantto::Editar},
                                   {"AccionEliminar", "Eliminar", &TFormLineasMantto::Eliminar},
                                   {"BtnFiltro", "Filtro", &TFormLineasMantto::Filtro},
                                   {"BtnEliminafiltro", "Eliminar Filtro", &TFormLineasMantto::EliminarFiltro}});
  } else if (editor) {
    CrearBarra<TFormLineasMantto>(this, raiz, "PnlNumReg",
                                  {{"AccionAnadir", "Añadir", &TFormLineasMantto::Anadir},
                                   {"AccionEditar", "Editar", &TFormLineasMantto::Editar},
                                   {"AccionEliminar", "Eliminar", &TFormLineasMantto::Eliminar}});
  }
  auto* cuerpo = new QHBoxLayout;
  raiz->addLayout(cuerpo, 1);
  auto* partido = new QSplitter(Qt::Vertical, this);
  cuerpo->addWidget(partido, 1);
  grid_ = new QTableWidget(0, static_cast<int>(d.columnas.size()), partido);
  grid_->setObjectName(d.rejilla);
  QStringList titulos;
  for (const TColumnaLinea& c : d.columnas) titulos << QString::fromUtf8(c.titulo);
  grid_->setHorizontalHeaderLabels(titulos);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  if (editor) {
    // First in the toolbar, before the count.
    navegador_ = new TNavegadorLineas(*grid_, this);
    static_cast<QBoxLayout*>(raiz->itemAt(0)->layout())->insertWidget(0, navegador_);
  }
  // Laid out from the grid's saved rows each time the list shows; a move of
  // a parts column without the modify right says so.
  const QString nombre = QString::fromLatin1(d.rejilla);
  columnas_ = new app::lists::TColumnasLinea(ctx_, *grid_, nombre, QStringLiteral("fConfig") + nombre,
                                             tipo == TTipoLineasMantto::Materiales);
  columnas_->Accion()->setText(QStringLiteral("Ocultar/Visualizar Columnas"));
  notas_ = new QPlainTextEdit(partido);
  notas_->setObjectName("PnlNotas");
  notas_->setReadOnly(true);
  notas_->setMinimumHeight(74);
  notas_->setMaximumHeight(150);
  if (editor) connect(partido, &QSplitter::splitterMoved, this, [this] { lista_->MoverNotas(notas_->height()); });
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int fila) {
    const auto& filas = lista_->Filas();
    notas_->setPlainText(fila >= 0 && fila < static_cast<int>(filas.size()) ? filas[static_cast<std::size_t>(fila)].Notas
                                                                             : QString());
  });
  if (editor) CrearTotales(cuerpo, d);
  EnlazarEstado(*this, estado_);
}

TFormLineasMantto::~TFormLineasMantto() { estado_.AlCambiar = nullptr; }

QLabel* TFormLineasMantto::Etiqueta(const QString& nombre) const { return findChild<QLabel*>(nombre); }

void TFormLineasMantto::FormShow() {
  notas_->setFixedHeight(lista_->AlturaNotas());
  notas_->setMinimumHeight(74);
  notas_->setMaximumHeight(150);
  Pintar();
  columnas_->Aplicar();
  grid_->setFocus();
}

void TFormLineasMantto::Pintar() {
  lista_->Refrescar();
  const auto& filas = lista_->Filas();
  const QSignalBlocker bloqueo(grid_);
  grid_->setRowCount(static_cast<int>(filas.size()));
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    const TFilaLineaMantto& f = filas[static_cast<std::size_t>(i)];
    for (int c = 0; c < f.Textos.size(); ++c) grid_->setItem(i, c, new QTableWidgetItem(f.Textos[c]));
  }
  grid_->setToolTip(estado_.HintRejilla(lista_->Descripcion().rejilla));
  columnas_->Accion()->setEnabled(estado_.AccionHabilitada(QStringLiteral("AccionOcultarColumnas")));
  if (!filas.empty()) grid_->setCurrentCell(0, 0);
  notas_->setPlainText(filas.empty() ? QString() : filas.front().Notas);
  if (estado_.AlCambiar) estado_.AlCambiar();
}

int TFormLineasMantto::LineaActual() const {
  const auto& filas = lista_->Filas();
  const int fila = grid_->currentRow();
  if (fila >= 0 && fila < static_cast<int>(filas.size())) return filas[static_cast<std::size_t>(fila)].Codigo;
  return filas.empty() ? 0 : filas.front().Codigo;
}

void TFormLineasMantto::Abrir(int modo) {
  if (!lista_->AccionesHabilitadas() || !dialogo_) return;
  const bool cambio = dialogo_(modo, modo == 1 ? 0 : LineaActual());
  if (cambio) Pintar();
  if (tras_dialogo_) tras_dialogo_();
}

void TFormLineasMantto::Filtro() {
  lista_->FiltrarOperarios([this](catalogos::TFiltroConductores& f) {
    catalogos::forms::TFormFiltroConductores ventana(f, this);
    ventana.ShowModal();
  });
  Pintar();
}

void TFormLineasMantto::EliminarFiltro() {
  lista_->EliminarFiltroOperarios();
  Pintar();
}

void TFormLineasMantto::Cambiar(int vehiculo, int registro) {
  lista_->Cambiar(vehiculo, registro);
  if (isVisible()) Pintar();
}

void TFormLineasMantto::Anadir() {
  if (lista_->PuedeAnadir()) Abrir(1);
}

void TFormLineasMantto::Editar() {
  if (lista_->PuedeEditar()) Abrir(2);
}

void TFormLineasMantto::Eliminar() {
  if (lista_->PuedeEliminar()) Abrir(3);
}

TFormLineasMantto* CrearListaManoObra(const calc::CalcContext& ctx, TEditorMantenimiento& editor, QString rutaIni,
                                      std::function<void()> trasDialogo, QWidget* owner) {
  auto* lista = new TFormLineasMantto(ctx, editor, TTipoLineasMantto::ManoObra, std::move(rutaIni), {},
                                      std::move(trasDialogo), owner);
  lista->FijarDialogo([ctx, &editor, lista](int modo, int linea) {
    TFormEdHorasRepMantto dialogo(ctx, editor, modo, linea, lista);
    return dialogo.ShowModal() == QDialog::Accepted || dialogo.Cambio();
  });
  return lista;
}

TFormLineasMantto* CrearListaMateriales(const calc::CalcContext& ctx, TEditorMantenimiento& editor, QString rutaIni,
                                        std::function<void()> trasDialogo, QWidget* owner) {
  auto* lista = new TFormLineasMantto(ctx, editor, TTipoLineasMantto::Materiales, std::move(rutaIni), {},
                                      std::move(trasDialogo), owner);
  lista->FijarDialogo([ctx, &editor, lista](int modo, int linea) {
    const TPantallaMaterial pantalla(*ctx.estado, modo != 3);
    const auto m = modo == 1   ? purchasing::TModoEdicion::Anadir
                   : modo == 2 ? purchasing::TModoEdicion::Editar
                               : purchasing::TModoEdicion::Eliminar;
    const purchasing::TCambiosLinea cambios =
        purchasing::MostrarEditorMaterial(ctx, editor.Edicion(), purchasing::MiembroMaterial("RepuMantto"), m, linea,
                                          PadreRepuMantto(ctx, editor), lista);
    const bool cambio = cambios.anadida || cambios.modificada || cambios.eliminada;
    if (cambio) editor.LineaCambiada();
    return cambio;
  });
  return lista;
}

TFormLineasMantto* CrearListaTrabajoExterno(const calc::CalcContext& ctx, TEditorMantenimiento& editor,
                                            QString rutaIni, std::function<void()> trasDialogo, QWidget* owner) {
  auto* lista = new TFormLineasMantto(ctx, editor, TTipoLineasMantto::TrabajoExterno, std::move(rutaIni), {},
                                      std::move(trasDialogo), owner);
  lista->FijarDialogo([ctx, &editor, lista](int modo, int linea) {
    TFormEdTrabExtMantto dialogo(ctx, editor, modo, linea, lista);
    return dialogo.ShowModal() == QDialog::Accepted;
  });
  return lista;
}

}  // namespace mantto
