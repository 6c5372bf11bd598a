#include "app/tyres/forms/form_ruedas.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/kit/forms/barra.h"
#include "app/kit/forms/columnas_rejilla.h"
#include "app/kit/forms/form_lineas.h"
#include "app/kit/forms/pistas_barra.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "app/tyres/forms/form_dialogos_ruedas.h"
#include "app/tyres/forms/form_ed_ruedas.h"
#include "app/tyres/forms/form_histo_ruedas.h"
#include "app/tyres/forms/hojas_ruedas.h"
#include "app/tyres/lineas_ruedas.h"
#include "common/controles_fecha.h"

namespace ruedas {

TFormRuedas::TFormRuedas(const calc::CalcContext& ctx, QString rutaIni, std::function<int()> vehiculo,
                         QWidget* owner)
    : tFormBase(owner), ctx_(ctx), ini_(rutaIni), vehiculo_(std::move(vehiculo)) {
  setObjectName("FormRuedas");
  setWindowTitle(QString::fromUtf8("Neumáticos"));
  pagina_ = std::make_unique<TPaginaRuedas>(ctx_, estado_, std::move(rutaIni));
  auto* raiz = new QVBoxLayout(this);
  kit::CrearBarra<TFormRuedas>(this, raiz, "PnlNumRegNeu",
                               {{"AccionAnadirNeu", "Añadir", &TFormRuedas::Anadir},
                                {"AccionEditar", "Editar", &TFormRuedas::Editar},
                                {"AccionEliminarUna", "Eliminar Seleccionada", &TFormRuedas::Eliminar},
                                {"AccionEliminarTodas", "Eliminar Todas", &TFormRuedas::EliminarTodas},
                                {"AccionImprimir", "Imprimir", &TFormRuedas::Imprimir},
                                {"AccionFiltroRuedas", "Filtrar", &TFormRuedas::Filtrar},
                                {"AccionEliminarFiltroRuedas", "Eliminar Filtro", &TFormRuedas::EliminarFiltro},
                                {"AccionPasarDatosHisto", "Pasar datos al histórico", &TFormRuedas::PasarDatosHisto},
                                {"AccionHistoRuedas", "Ver Histórico", &TFormRuedas::VerHistorico},
                                {"AccionDocEscaneadoA", "Ver documento escaneado", &TFormRuedas::VerAnverso},
                                {"AccionDocEscaneadoR", "Ver documento escaneado", &TFormRuedas::VerReverso},
                                {"AccionPasaDatosExcel", "Pasar Datos a Excel", &TFormRuedas::PasaDatosExcel},
                                {"AccionOcultarColumnas", "Ocultar/Visualizar Columnas", &TFormRuedas::OcultarColumnas}});
  kit::PonerPistasBarra(*this, {{"AccionEliminarUna", "Eliminar Registros"},
                                {"AccionEliminarTodas", "Eliminar Registros"},
                                {"AccionFiltroRuedas", "Filtro"},
                                {"AccionEliminarFiltroRuedas", "Eliminar filtro"}});
  grid_ = kit::CrearRejillaLista("GridNeu",
                                 {"Fecha", "Cantidad", QString::fromUtf8("Kilómetros"), "Km. Uso", "Horas",
                                  "Horas Uso", "Factura", "Taller"},
                                 this);
  raiz->addWidget(grid_, 1);
  // The grid's saved layout (column order, widths, hidden columns).
  columnas_ = new kit::TColumnasAlmacen(ctx_, *grid_);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    static const char* const campos[] = {"FECHA", "CANTIDAD", "KILOMETROS", "KmRueda",
                                         "HORAS", "HorasRueda", "FACTURA", "S_TALLER"};
    if (columna >= 0 && columna < 8) pagina_->ClicTitulo(QString::fromLatin1(campos[columna]));
    Pintar();
  });
  kit::AlElegirFila(*grid_, *this, pagina_->Filas(), [this](int codigo) {
    pagina_->MostrarDatos(codigo);
    MostrarDetalle();
    if (estado_.AlCambiar) estado_.AlCambiar();
  });

  auto* detalle = new QTabWidget(this);
  detalle->setObjectName("PcNotas");
  detalle->addTab(CrearHojaPosiciones(posiciones_), QString::fromUtf8("Localización"));
  const TTipoLineasRueda tipos[] = {TTipoLineasRueda::ManoObra, TTipoLineasRueda::Materiales};
  const char* nombres[] = {"Mano de Obra", "Materiales"};
  for (std::size_t i = 0; i < 2; ++i) {
    auto* hoja = new QWidget;
    detalle->addTab(hoja, QString::fromUtf8(nombres[i]));
    lineas_[i] = kit::CrearDetalleLineas(ctx_, i == 0 ? "TFormHorasRepRuedas" : "TFormRepuRuedas",
                                         DescripcionLineasRueda(tipos[i]), ini_, hoja);
    lineas_[i]->IncrustarEn(hoja);
  }
  detalle->addTab(CrearHojaImportesRueda(true), QStringLiteral("Importes"));
  detalle->addTab(kit::CrearMemo("DbmNotas", false), "Notas");
  pestanas_ = detalle;
  connect(detalle, &QTabWidget::currentChanged, this, [this](int p) { pagina_->CambiarPagina(p); });
  raiz->addWidget(detalle);

  auto* pie = new QHBoxLayout;
  auto* info = new QLabel;
  info->setObjectName("PnlInfo");
  auto* total = new QLabel;
  total->setObjectName("LblTotal");
  pie->addWidget(info, 1);
  pie->addWidget(total);
  raiz->addLayout(pie);
  kit::EnlazarEstado(*this, estado_);
}

TFormRuedas::~TFormRuedas() { estado_.AlCambiar = nullptr; }

void TFormRuedas::FormShow() {
  const auto rotulos = RotulosPosiciones(ctx_);
  for (int k = 1; k <= kPosiciones; ++k) Posicion(k)->setText(rotulos[static_cast<std::size_t>(k - 1)]);
  pagina_->Mostrar(vehiculo_ ? vehiculo_() : 0);
  {
    const QSignalBlocker bloqueo(pestanas_);
    pestanas_->setCurrentIndex(pagina_->Pagina());
  }
  Pintar();
  columnas_->Aplicar();
}

void TFormRuedas::OcultarColumnas() {
  if (columnas_->OcultarVisualizar(this)) columnas_->Aplicar();
}

void TFormRuedas::Pintar() {
  const std::vector<TFilaRueda>& filas = pagina_->Filas();
  const QSignalBlocker bloqueo(grid_);
  grid_->setRowCount(static_cast<int>(filas.size()));
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    const TFilaRueda& f = filas[static_cast<std::size_t>(i)];
    const QString textos[] = {f.Fecha.isValid() ? f.Fecha.toString("dd/MM/yyyy") : QString(),
                              QString::number(f.Cantidad),
                              common::FormatearNumero(f.Kilometros, 0),
                              common::FormatearNumero(f.KmUso, 0),
                              common::FormatearImporte(f.Horas),
                              common::FormatearImporte(f.HorasUso),
                              f.Factura,
                              f.STaller};
    for (int c = 0; c < 8; ++c) grid_->setItem(i, c, new QTableWidgetItem(textos[c]));
  }
  if (!filas.empty()) grid_->setCurrentCell(static_cast<int>(filas.size()) - 1, 0);
  MostrarDetalle();
  grid_->setToolTip(estado_.HintRejilla("GridNeu"));
  if (estado_.AlCambiar) estado_.AlCambiar();
}

void TFormRuedas::MostrarDetalle() {
  const TFilaRueda* actual = nullptr;
  for (const TFilaRueda& f : pagina_->Filas()) {
    if (f.Codigo == pagina_->Actual()) actual = &f;
  }
  for (int k = 1; k <= kPosiciones; ++k) {
    Posicion(k)->setChecked(actual != nullptr && actual->Montadas[static_cast<std::size_t>(k - 1)]);
  }
  for (kit::TFormLineas* l : lineas_) l->Cambiar(pagina_->Vehiculo(), pagina_->Actual());
}

int TFormRuedas::Fila() const { return kit::CodigoFilaActual(*grid_, pagina_->Filas()); }

void TFormRuedas::AbrirEditor(int modo) {
  TFormEdRuedas editor(ctx_, modo, pagina_->Vehiculo(), modo == 1 ? 0 : Fila(), this);
  if (editor.Abierto()) editor.ShowModal();
  if (editor.Editor().Aceptado()) pagina_->Refrescar();
  Pintar();
}

void TFormRuedas::Anadir() {
  if (pagina_->PuedeAnadir()) AbrirEditor(1);
}

void TFormRuedas::Editar() {
  pagina_->MostrarDatos(Fila());
  if (pagina_->PuedeEditar()) AbrirEditor(2);
}

void TFormRuedas::Eliminar() {
  if (pagina_->PuedeEliminar()) AbrirEditor(3);
}

void TFormRuedas::EliminarTodas() {
  pagina_->EliminarTodas();
  Pintar();
}

void TFormRuedas::Imprimir() {
  TFormFiltroListaRuedas dialogo(ctx_, pagina_->Vehiculo(), pagina_->Actual(), this);
  dialogo.ShowModal();
}

void TFormRuedas::Filtrar() {
  TFormFiltroRuedas dialogo(ctx_, pagina_->Filtro(), this);
  if (dialogo.ShowModal() != QDialog::Accepted) return;
  pagina_->AplicarFiltro(dialogo.Filtro());
  Pintar();
}

void TFormRuedas::EliminarFiltro() {
  pagina_->QuitarFiltro();
  Pintar();
}

void TFormRuedas::PasarDatosHisto() {
  {
    TFormPasaHistoRuedas dialogo(ctx_, pagina_->Vehiculo(), this);
    dialogo.ShowModal();
  }
  pagina_->Refrescar();
  Pintar();
}

void TFormRuedas::VerHistorico() {
  bool devueltos = false;
  {
    TFormHistoRuedas historico(ctx_, ini_, this);
    historico.ShowModal();
    devueltos = historico.Devueltos();
  }
  // The page's code is its own again; jobs that came back are listed.
  ctx_.estado->PantallaActual = kPaginaRuedas;
  if (devueltos) pagina_->Refrescar();
  Pintar();
}

void TFormRuedas::VerAnverso() { kit::AbrirFichero(pagina_->DocumentoEscaneado(true)); }

void TFormRuedas::VerReverso() { kit::AbrirFichero(pagina_->DocumentoEscaneado(false)); }

void TFormRuedas::PasaDatosExcel() {
  TFormFiltroExcelRuedas dialogo(ctx_, pagina_->Vehiculo(), this);
  dialogo.ShowModal();
  grid_->setFocus();
}

}  // namespace ruedas
