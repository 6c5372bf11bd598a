/*
 * Builds the personnel list window and turns button clicks, grid signals and key presses into
 * calls on the list controller, lista_. The grid and the detail panel under it read the same data
 * source, fuente_, so both follow the current row of the controller's table. Adding, editing and
 * deleting hand the controller a callback that opens the editor window, so the controller decides
 * when an editor appears and on which data. Refrescar copies the controller's state back into the
 * buttons, and their enabled states then guard the actions, so a stale state would block or admit
 * the wrong ones.
 */
#include "app/catalogues/forms/form_conductores.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <initializer_list>
#include <utility>

#include "app/catalogues/forms/form_ed_conductores.h"
#include "app/catalogues/forms/form_filtros_personal.h"
#include "app/catalogues/forms/ventana_lista.h"
#include "common/buscar_texto.h"
#include "common/mensajes.h"
#include "platform/binding/db_memo.h"
#include "platform/binding/db_text.h"
#include "platform/grid/db_grid.h"

namespace catalogos::forms {

TFormConductores::TFormConductores(TListaPersonal& lista, QWidget* owner)
    : tFormBase(owner), lista_(lista), fuente_(&lista.Tabla()) {
  setObjectName(QStringLiteral("TFormConductores"));
  setWindowTitle(QStringLiteral("Personal"));
  setMinimumSize(800, 600);
  // The buttons come back in v.botones in the order of this list, and the fixed indexes 0 to 8
  // below rely on it: an action inserted before "Imprimir" would shift every index from 5 on.
  const TVentanaLista v = CrearVentanaLista(
      *this,
      {{QStringLiteral("Añadir"), QStringLiteral("AccionAnade")},
       {QStringLiteral("Editar"), QStringLiteral("AccionEdita")},
       {QStringLiteral("Eliminar"), QStringLiteral("AccionElimina")},
       {QStringLiteral("Filtro"), QStringLiteral("AccionFiltro")},
       {QStringLiteral("Eliminar Filtro"), QStringLiteral("AccionEliminaFiltro")},
       {QStringLiteral("Imprimir"), QStringLiteral("AccionImprimir")},
       {QStringLiteral("Buscar"), QStringLiteral("AccionBuscar")},
       {QStringLiteral("Buscar siguiente"), QStringLiteral("AccionRepiteBuscar")},
       {QStringLiteral("Cerrar"), QStringLiteral("AccionCerrar")}},
      QStringLiteral("PnlNumReg"), QStringLiteral("GridPersonal"), fuente_,
      {{QStringLiteral("S_EMPRESA"), QStringLiteral("Empresa")},
       {QStringLiteral("SITUACION"), QStringLiteral("Situación")},
       {QStringLiteral("CONDUCTOR"), QStringLiteral("Nombre")},
       {QStringLiteral("NIF")},
       {QStringLiteral("PER_RESIDENCIA"), QStringLiteral("P. Residencia")},
       {QStringLiteral("PASAPORTE")},
       {QStringLiteral("PER_CONDUCIR")},
       {QStringLiteral("CADUCA_PER_CON"), QStringLiteral("Caducidad")},
       {QStringLiteral("VALIDEZ"), QStringLiteral("Validez")},
       {QStringLiteral("DOMICILIO")},
       {QStringLiteral("POBLACION")},
       {QStringLiteral("PROVINCIA")},
       {QStringLiteral("COD_POSTAL"), QStringLiteral("Cod. Postal")},
       {QStringLiteral("TELEFONO")},
       {QStringLiteral("MOVIL"), QStringLiteral("Movil")}});
  QPushButton* anadir = v.botones[0];
  editar_ = v.botones[1];
  eliminar_ = v.botones[2];
  filtro_ = v.botones[3];
  eliminar_filtro_ = v.botones[4];
  imprimir_ = v.botones[5];
  QPushButton* buscar = v.botones[6];
  buscar_siguiente_ = v.botones[7];
  QPushButton* cerrar = v.botones[8];
  const std::pair<QPushButton*, const char*> pistas[] = {
      {anadir, "Añadir un registro"}, {editar_, "Editar un registro"},       {eliminar_, "Eliminar un registro"},
      {filtro_, "Filtro"},            {eliminar_filtro_, "Eliminar Filtro"}, {buscar, "Buscar"},
      {buscar_siguiente_, "Buscar siguiente"}, {cerrar, "Cerrar"}};
  for (const auto& [boton, pista] : pistas) boton->setToolTip(QString::fromUtf8(pista));
  num_reg_ = v.contador;
  grid_ = v.grid;
  // Key presses on the grid pass through eventFilter before the grid sees them.
  grid_->installEventFilter(this);
  // The detail panel and then the column button are appended to the window's layout, so the order
  // of these steps is their order from top to bottom. Both use layout(), which must exist by now.
  CrearDatosConductor();
  columnas_ = std::make_unique<TDisposicionColumnas>(lista_.Contexto(), *grid_, QStringLiteral("GridPersonal"),
                                                     QStringLiteral("fConfigGridPersonal"));
  ocultar_ = new QPushButton(QStringLiteral("Ocultar / Visualizar Columnas"), this);
  ocultar_->setObjectName(QStringLiteral("AccionOcultarColumnas"));
  layout()->addWidget(ocultar_);
  MenuEmergente(*grid_, {anadir, editar_, eliminar_, nullptr, filtro_, eliminar_filtro_, nullptr, imprimir_, nullptr,
                         ocultar_});
  connect(ocultar_, &QPushButton::clicked, this, [this] {
    if (ocultar_->isEnabled()) columnas_->OcultarVisualizar(this);
  });
  connect(anadir, &QPushButton::clicked, this, &TFormConductores::Anadir);
  connect(editar_, &QPushButton::clicked, this, &TFormConductores::Editar);
  connect(eliminar_, &QPushButton::clicked, this, &TFormConductores::Eliminar);
  connect(filtro_, &QPushButton::clicked, this, &TFormConductores::Filtro);
  connect(buscar, &QPushButton::clicked, this, [this] { Buscar(common::TFormBuscarTexto::kNuevaBusqueda); });
  connect(buscar_siguiente_, &QPushButton::clicked, this,
          [this] { Buscar(common::TFormBuscarTexto::kRepetirBusqueda); });
  connect(eliminar_filtro_, &QPushButton::clicked, this, [this] {
    lista_.EliminarFiltro();
    Refrescar();
  });
  connect(imprimir_, &QPushButton::clicked, this, &TFormConductores::Imprimir);
  connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
  // A double click bypasses the button, so Editar checks for itself that editing is enabled.
  connect(grid_, &platform::grid::TDBGrid::DblClick, this, &TFormConductores::Editar);

  // The column number is dropped, because the controller identifies the sort column by its field
  // name.
  connect(grid_, &platform::grid::TDBGrid::TitleClick, this,
          [this](int, const QString& campo) { lista_.ClickTitulo(campo.toStdString()); });
}

// Members such as fuente_ are destroyed before the base class deletes the child widgets, so the
// grid is detached from the source while both still exist.
TFormConductores::~TFormConductores() { grid_->SetDataSource(nullptr); }

// The current person below the grid: the documents ("Otros Datos") and the
// notes ("Notas"), read-only.
void TFormConductores::CrearDatosConductor() {
  notas_ = new QWidget(this);
  notas_->setObjectName(QStringLiteral("PnlNotas"));
  auto* caja = new QVBoxLayout(notas_);
  auto* pestanas = new QTabWidget(notas_);
  pestanas->setObjectName(QStringLiteral("PcDatosConductor"));
  caja->addWidget(pestanas);
  // Made without a parent because addTab hands the page to the tab widget, which then owns it.
  auto* otros = new QWidget();
  pestanas->addTab(otros, QStringLiteral("Otros Datos"));
  auto* grupos = new QHBoxLayout(otros);
  struct TDato {
    const char* etiqueta;  // UTF-8; empty: the field alone
    const char* campo;
  };
  // Adds one titled box with a row per entry, the label in column 0 and the bound field in column
  // 1. The licence box has nine entries, so PER_CONDUCIR takes row 0 with a blank label and
  // CADUCA_PUNTOS ends in row 8.
  auto grupo = [&](const char* titulo, std::initializer_list<TDato> datos) {
    auto* marco = new QGroupBox(QString::fromUtf8(titulo), otros);
    auto* rejilla = new QGridLayout(marco);
    int fila = 0;
    for (const TDato& d : datos) {
      auto* valor = new platform::binding::TDBText(marco);
      valor->setObjectName(QStringLiteral("Db") + QString::fromLatin1(d.campo));
      valor->SetDataSource(&fuente_);
      valor->SetDataField(QString::fromLatin1(d.campo));
      rejilla->addWidget(new QLabel(QString::fromUtf8(d.etiqueta), marco), fila, 0);
      rejilla->addWidget(valor, fila++, 1);
    }
    grupos->addWidget(marco);
  };
  grupo(" Permisos de conducir ", {{"", "PER_CONDUCIR"},
                                   {"Expedición:", "FECHA_EXP"},
                                   {"Renovación:", "FECHA_RENOV"},
                                   {"Validez Años:", "VALIDEZ"},
                                   {"Caducidad:", "CADUCA_PER_CON"},
                                   {"Puntos:", "PUNTOS_PER_CON"},
                                   {"Revisión:", "FECHA_PUNTOS"},
                                   {"Validez Días:", "REVISAR_PUNTOS"},
                                   {"Caducidad:", "CADUCA_PUNTOS"}});
  grupo(" Tarjeta conductor ", {{"Descargada:", "RENOV_DES_TAR"},
                                {"Validez Días:", "VALIDEZ_DES_TAR"},
                                {"Caducidad:", "CADUCA_DES_TAR"},
                                {"Renovada:", "RENOV_TAR"},
                                {"Validez Años:", "VALIDEZ_TAR"},
                                {"Caducidad:", "CADUCA_TAR"}});
  grupo(" Certificación CAP ", {{"Expedición:", "FECHA_EXP_CAP"},
                                {"Renovación:", "FECHA_CAP"},
                                {"Validez Años:", "VALIDEZ_CAP"},
                                {"Caducidad:", "CADUCA_CAP"}});
  grupo(" Certificación ADR ", {{"Expedición:", "FECHA_EXP_ADR"},
                                {"Renovación:", "FECHA_ADR"},
                                {"Validez Años:", "VALIDEZ_ADR"},
                                {"Caducidad:", "CADUCA_ADR"}});
  auto* memo = new platform::binding::TDBMemo();
  memo->setObjectName(QStringLiteral("DbmNotas"));
  memo->setReadOnly(true);
  memo->SetDataReadOnly(true);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->SetDataSource(&fuente_);
  memo->SetDataField(QStringLiteral("OBSERVACIONES"));
  pestanas->addTab(memo, QStringLiteral("Notas"));
  layout()->addWidget(notas_);
}

// The stored size is applied on the first showing only; later showings keep the size the window
// has. The list is prepared before the column layout is applied, and Refrescar comes last because
// it reads the state that Mostrar leaves.
void TFormConductores::FormShow() {
  if (!mostrado_) {
    const TTamanoVentana t = LeerTamanoPersonal(lista_.Contexto().estado->RutaConfigIni());
    resize(t.ancho, t.alto);
  }
  mostrado_ = true;
  lista_.Mostrar();
  columnas_->Aplicar();
  // There is no text to repeat until a search has been made in this showing.
  buscar_siguiente_->setEnabled(false);
  Refrescar();
}

void TFormConductores::resizeEvent(QResizeEvent* evento) {
  tFormBase::resizeEvent(evento);
  // mostrado_ turns true only after the stored size has been read and applied, so resize events
  // that arrive earlier, while the window is being built, cannot overwrite the saved size.
  if (mostrado_) GuardarTamanoPersonal(lista_.Contexto().estado->RutaConfigIni(), {height(), width()});
}

// The list keys for adding, deleting and editing are tried first. What remains is taken as an
// initial only if it yields exactly one printable character other than a space: "m" moves to a
// name and is consumed, while an arrow key has no text and goes on to the grid.
bool TFormConductores::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == grid_ && evento->type() == QEvent::KeyPress) {
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    if (TeclaDeLista(*tecla, [this] { Anadir(); }, [this] { Eliminar(); }, [this] { Editar(); })) return true;
    const QString texto = tecla->text();
    if (texto.size() == 1 && texto[0].isPrint() && !texto[0].isSpace()) {
      lista_.LocalizarInicial(texto);
      return true;
    }
  }
  return tFormBase::eventFilter(objeto, evento);
}

// Call this after anything that may change the row count, the filter or the permitted actions; the
// handlers below test these enabled states instead of asking the controller again.
void TFormConductores::Refrescar() {
  const TAccionesLista a = lista_.Acciones();
  editar_->setEnabled(a.editar);
  eliminar_->setEnabled(a.eliminar);
  imprimir_->setEnabled(a.imprimir);
  ocultar_->setEnabled(a.imprimir);  // both disabled in auxiliary mode
  eliminar_filtro_->setEnabled(lista_.EliminarFiltroHabilitado());
  num_reg_->setText(lista_.NumRegistros());
  grid_->setToolTip(lista_.TextoEstado());
}

// The controller supplies the filter object and the dialog edits it by reference, inside the call.
void TFormConductores::Filtro() {
  lista_.Filtro([this](TFiltroConductores& f) {
    TFormFiltroConductores ventana(f, this);
    ventana.ShowModal();
  });
  // The dialog's outcome arrives through the shared application state, not as a return value; a
  // cancelled dialog leaves the buttons and the counter as they were.
  if (lista_.Contexto().estado->DialogoAceptado) Refrescar();
}

void TFormConductores::Buscar(int modo) {
  // With no records the search ends here, and "Buscar siguiente" keeps its present state.
  if (!common::HayRegistros(lista_.Tabla().RecordCount())) return;
  BusquedaTexto(*this).Buscar(lista_.Tabla(), modo, QStringLiteral("Conductores"));
  // Enabled whether or not the text was found, since the search result is not examined.
  buscar_siguiente_->setEnabled(true);
}

// The window lives only for this call, so it is gone before control returns to the controller that
// supplied the editor.
void TFormConductores::MostrarEditor(TEditorPersonal& editor) {
  TFormEdConductores ventana(editor, this);
  ventana.ShowModal();
}

void TFormConductores::Imprimir() {
  if (imprimir_->isEnabled()) AbrirInformesPersonal(lista_.Contexto(), this);
}

// Needs no enabled check, unlike Editar and Eliminar, because nothing in this class disables the
// add button.
void TFormConductores::Anadir() {
  lista_.Anadir([this](TEditorPersonal& e) { MostrarEditor(e); });
  Refrescar();
}

void TFormConductores::Editar() {
  // Enter and the double click reach this method without the button, so its enabled state must be
  // tested here.
  if (!editar_->isEnabled()) return;
  lista_.Editar([this](TEditorPersonal& e) { MostrarEditor(e); });
}

void TFormConductores::Eliminar() {
  // The delete key in eventFilter also comes straight here, past a disabled button.
  if (!eliminar_->isEnabled()) return;
  lista_.Eliminar([this](TEditorPersonal& e) { MostrarEditor(e); });
  Refrescar();
}

}  // namespace catalogos::forms
