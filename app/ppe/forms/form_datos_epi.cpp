/*
 * Runs the page that assigns protective equipment: people on the left, the chosen person's lines
 * and the detail of the current line on the right. The page object pagina_ holds the people, the
 * choice, the rows and the filters, and the window mirrors it. Control goes from an action to a
 * modal dialog or a pagina_ call, then to Pintar, which ends in PintarLinea for whatever depends
 * on the current row. PintarPersonas is needed as well when the list of people or the choice
 * changes from code. Optional callbacks link the page to the personnel window, its filter and the
 * notices, and are tested before being called.
 */
#include "app/ppe/forms/form_datos_epi.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/buscar_rejilla.h"
#include "app/ppe/forms/form_ed_datos_epi.h"
#include "app/ppe/forms/form_filtro_datos_epi.h"
#include "app/ppe/forms/form_histo_datos_epi.h"
#include "app/ppe/forms/form_lista_datos_epi.h"
#include "app/ppe/forms/form_pasa_histo_epi.h"
#include "app/ppe/forms/informe_acta_epi.h"
#include "app/ppe/forms/panel_personas_epi.h"
#include "app/kit/forms/menu_botones.h"
#include "app/ppe/forms/rejilla_epi.h"
#include "app/calc/calc_datos.h"
#include "common/buscar_texto.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"

namespace ppe {

namespace {

// Sort field for each grid column, indexed by the clicked header section; keep the order equal to
// the headers in the constructor and the texts in Pintar.
const char* const kCamposEpi[] = {"CANTIDAD", "S_EQUIPO", "FECHAENTREGA", "FECHACADUCA", "DiasFaltan"};

// The personnel list's pop-up entries: object name, caption, whether it
// needs a person listed.
struct TEntradaPersonalEpi {
  const char* nombre;
  const char* texto;
  bool con_persona;
  // Null for the two search entries, which need an argument and are connected separately after the
  // loop.
  void (TFormDatosEpi::*accion)();
};

}  // namespace

TFormDatosEpi::TFormDatosEpi(const calc::CalcContext& ctx, QString ini, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), ini_(ini), pagina_(ctx, std::move(ini)) {
  setObjectName("FormDatosEpi");
  setWindowTitle("Asignación Equipos de Protección Individual (EPI)");
  auto* raiz = new QVBoxLayout(this);
  num_lineas_ = kit::CrearBarra<TFormDatosEpi>(this, raiz, "PnlRegEpi",
                                               {{"AccAnadirEpi", "Añadir", &TFormDatosEpi::Anadir},
                                                {"AccEditarEpi", "Editar", &TFormDatosEpi::Editar},
                                                {"AccEliminaEpi", "Eliminar", &TFormDatosEpi::Eliminar},
                                                {"AccionRenovar", "Renovar", &TFormDatosEpi::Renovar},
                                                {"AccionHistoEpi", "Ver Histórico", &TFormDatosEpi::Historico},
                                                {"AccionPasarDatosHisto", "Pasar Datos al Histórico",
                                                 &TFormDatosEpi::PasarHistorico},
                                                {"AccionFiltro", "Filtro", &TFormDatosEpi::Filtro},
                                                {"AccionEliminarFiltro", "Eliminar Filtro",
                                                 &TFormDatosEpi::EliminarFiltro},
                                                {"AccionImprimir", "Imprimir", &TFormDatosEpi::Imprimir},
                                                {"AccionCerrar", "Cerrar", &TFormDatosEpi::Cerrar}});
  // Hidden in the bar but not removed: the pop-up menu of the lines is built from this button's
  // name, and PintarLinea looks it up to enable it.
  findChild<QToolButton*>("AccionRenovar")->setVisible(false);
  auto* division = new QSplitter(Qt::Horizontal, this);
  raiz->addWidget(division, 1);
  // A choice made in the panel repaints only the lines, since the people grid already shows it.
  // Choices made from code go through ElegirPersona, which repaints both.
  panel_personas_ = CrearPanelPersonasEpi(*division, *this, pagina_.Personas(), pintando_, [this](int codigo) {
    pagina_.ElegirPersona(codigo);
    Pintar();
  });
  personas_ = panel_personas_.lista;
  auto* derecha = new QWidget;
  auto* de = new QVBoxLayout(derecha);
  de->setContentsMargins(0, 0, 0, 0);
  lineas_ = RejillaListaEpi("GridEquiposEpi", {"Cant.", "Equipo", "Entregado", "Caduca", "Para Caducar"});
  lineas_->setColumnWidth(1, 220);
  de->addWidget(lineas_, 1);
  detalle_ = CrearDetalleLineaEpi(*de, "DbmNotas");
  division->addWidget(derecha);
  division->setStretchFactor(1, 1);
  info_ = new QLabel;
  info_->setObjectName("PnlInfo");
  raiz->addWidget(info_);
  connect(personas_, &QTableWidget::cellDoubleClicked, this, &TFormDatosEpi::Personal);
  // Lets eventFilter see the keys before the table does, which the search by initial depends on.
  personas_->installEventFilter(this);
  personas_->setContextMenuPolicy(Qt::ActionsContextMenu);
  const TEntradaPersonalEpi entradas[] = {
      {"PmPersonal", "Personal", true, &TFormDatosEpi::Personal},
      {"PmBuscarPersona", "Buscar", true, nullptr},
      {"PmBuscarSiguientePersona", "Buscar Siguiente", true, nullptr},
      {"PmFiltroPersonal", "Filtro", false, &TFormDatosEpi::FiltroPersonal},
      {"PmEliminarFiltroPersonal", "Eliminar Filtro", false, &TFormDatosEpi::EliminarFiltroPersonal}};
  for (const TEntradaPersonalEpi& e : entradas) {
    auto* accion = new QAction(QString::fromUtf8(e.texto), personas_);
    accion->setObjectName(e.nombre);
    // Stored on the action so that PintarPersonas can enable the entries later without this local
    // table.
    accion->setProperty("ConPersona", e.con_persona);
    if (e.accion != nullptr) connect(accion, &QAction::triggered, this, e.accion);
    personas_->addAction(accion);
  }
  // The search actions are found by name among the children of personas_, so these connections
  // must follow the loop that creates them.
  connect(personas_->findChild<QAction*>("PmBuscarPersona"), &QAction::triggered, this,
          [this] { BuscarPersona(false); });
  connect(personas_->findChild<QAction*>("PmBuscarSiguientePersona"), &QAction::triggered, this,
          [this] { BuscarPersona(true); });
  // Filling the grid moves the current cell too; pintando_ keeps those moves from updating the
  // detail while the rows are half built.
  connect(lineas_, &QTableWidget::currentCellChanged, this, [this] {
    if (!pintando_) PintarLinea();
  });
  connect(lineas_, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
  connect(lineas_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    pagina_.ClicTitulo(kCamposEpi[columna]);
    Pintar();
  });
  rejilla_ = new TRejillaEpi(ctx_, *lineas_, false);
  tamano_ = new TTamanoEpi(*this, ini_, {QStringLiteral("DatosEpi"), QStringLiteral("FormWidht"),
                                         QStringLiteral("FormHeight"), 800, 600});
  kit::MenuDeBotones(*lineas_, *this,
                {"AccAnadirEpi", "AccEditarEpi", "AccEliminaEpi", "AccionRenovar", "AccionHistoEpi", "AccionImprimir"});
}

TFormDatosEpi::~TFormDatosEpi() = default;

void TFormDatosEpi::FormShow() {
  tamano_->Aplicar();
  rejilla_->Aplicar();
  // Without a PersonaInicial callback the page opens with code 0. This call comes before the
  // painting, which only reads pagina_.
  pagina_.Mostrar(PersonaInicial ? PersonaInicial() : 0);
  PintarPersonas();
  Pintar();
}

bool TFormDatosEpi::eventFilter(QObject* objeto, QEvent* evento) {
  // A letter typed on the personnel list goes to the first person it begins.
  if (objeto == personas_ && evento->type() == QEvent::KeyPress) {
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
      Personal();
      return true;
    }
    const QString texto = tecla->text();
    // Accepts one printable character that is not a space. Arrow keys carry no text and Ctrl
    // combinations give control characters or none, so they fall through to the table and keep
    // their usual effect.
    if (texto.size() == 1 && texto[0].isPrint() && !texto[0].isSpace()) {
      if (pagina_.LocalizarInicial(texto)) {
        PintarPersonas();
        Pintar();
      }
      // The key is consumed even when no name begins with it, so the table's own keyboard search
      // never runs on a letter.
      return true;
    }
  }
  return tFormBase::eventFilter(objeto, evento);
}

void TFormDatosEpi::ElegirPersona(int codigo) {
  pagina_.ElegirPersona(codigo);
  PintarPersonas();
  Pintar();
}

void TFormDatosEpi::PintarPersonas() {
  pintando_ = true;
  const auto& personas = pagina_.Personas();
  PintarPersonasEpi(panel_personas_, personas, pagina_.Persona());
  const bool hay_filtro = pagina_.HayFiltroPersonal();
  for (QAction* accion : personas_->actions()) {
    // First pass, by the property alone. The three entries that also depend on a callback or on
    // the active filter are set again below, so this loop must stay ahead of them.
    accion->setEnabled(accion->property("ConPersona").toBool() ? !personas.empty() : true);
  }
  personas_->findChild<QAction*>("PmPersonal")->setEnabled(!personas.empty() && AbrirPersonal != nullptr);
  personas_->findChild<QAction*>("PmFiltroPersonal")->setEnabled(AbrirFiltroPersonal != nullptr);
  personas_->findChild<QAction*>("PmEliminarFiltroPersonal")->setEnabled(hay_filtro);
  personas_->setToolTip(hay_filtro ? QStringLiteral("Filtro aplicado") : QString());
  pintando_ = false;
}

void TFormDatosEpi::Pintar() {
  pintando_ = true;
  // Read before setRowCount, because removing rows can move or clear the current cell.
  const int actual = lineas_->currentRow();
  const auto& filas = pagina_.Filas();
  lineas_->setRowCount(static_cast<int>(filas.size()));
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    const TFilaEpi& f = filas[i];
    const QString textos[] = {common::FormatearNumero(f.cantidad, 2), f.equipo, common::TextoFecha(f.entrega),
                              common::TextoFecha(f.caduca), f.dias_faltan};
    for (int c = 0; c < 5; ++c) lineas_->setItem(i, c, new QTableWidgetItem(textos[c]));
  }
  // Keeps the user's place where it can: with 3 rows left, a former row 5 becomes 2, and -1 (no
  // current cell) becomes 0. The guard for an empty list is needed because clamp requires its
  // upper bound not to be below the lower one.
  if (!filas.empty()) lineas_->setCurrentCell(std::clamp(actual, 0, static_cast<int>(filas.size()) - 1), 0);
  num_lineas_->setText(QString::number(filas.size()));
  info_->setText(pagina_.TextoTotal());
  lineas_->setToolTip(pagina_.Pista());
  const bool hay_personas = !pagina_.Personas().empty();
  findChild<QToolButton*>("AccAnadirEpi")->setEnabled(hay_personas);
  findChild<QToolButton*>("AccEditarEpi")->setEnabled(!filas.empty());
  findChild<QToolButton*>("AccEliminaEpi")->setEnabled(!filas.empty());
  findChild<QToolButton*>("AccionPasarDatosHisto")->setEnabled(!filas.empty());
  findChild<QToolButton*>("AccionImprimir")->setEnabled(hay_personas);
  findChild<QToolButton*>("AccionEliminarFiltro")->setEnabled(pagina_.Criterios().Activo());
  pintando_ = false;
  // Called by hand because the currentCellChanged handler did nothing while pintando_ was set;
  // without it the detail would still describe the old row.
  PintarLinea();
  kit::ActualizarMenuDeBotones(*lineas_);
}

// For changes made to the personnel outside this page: the people are listed again first, then
// both grids are painted from the result.
void TFormDatosEpi::PersonalCambiado() {
  pagina_.RelistarPersonas();
  PintarPersonas();
  Pintar();
}

void TFormDatosEpi::Personal() {
  if (!AbrirPersonal || pagina_.Personas().empty()) return;
  // The notices are refreshed only when the personnel window returns true, but the people are
  // listed again in either case.
  if (AbrirPersonal(pagina_.Persona()) && RefrescarAvisos) RefrescarAvisos();
  PersonalCambiado();
}

void TFormDatosEpi::BuscarPersona(bool repetir) {
  if (pagina_.Personas().empty()) return;
  calc::TConsulta q(ctx_, calc::TBase::Principal, {SqlPersonasFiltradas(ini_)});
  q.Abrir();
  // The search works on the grid and on a query of the filtered people together; repetir tells a
  // repeated search from a new one. Nothing changes here when it finds no match.
  if (!kit::BuscarEnRejilla(*personas_, q.q(), repetir, buscar_, this, QStringLiteral("Personal"))) return;
  const int codigo = kit::CodigoFilaRejilla(*personas_, personas_->currentRow());
  // The found row is turned into a person's code and chosen through ElegirPersona, so the lines
  // follow the search; a code of 0 or less is ignored.
  if (codigo > 0) ElegirPersona(codigo);
}

void TFormDatosEpi::FiltroPersonal() {
  if (!AbrirFiltroPersonal || !AbrirFiltroPersonal()) return;
  PersonalCambiado();
}

void TFormDatosEpi::EliminarFiltroPersonal() {
  pagina_.EliminarFiltroPersonal();
  PintarPersonas();
  Pintar();
}

// Updates what depends on the current row alone: the renew button, the menu that copies it, and
// the detail. With no valid row the detail receives a null pointer instead of an element of
// Filas().
void TFormDatosEpi::PintarLinea() {
  const int fila = FilaActual();
  findChild<QToolButton*>("AccionRenovar")->setEnabled(pagina_.RenovarHabilitado(fila));
  kit::ActualizarMenuDeBotones(*lineas_);
  MostrarLineaEpi(detalle_, fila < 0 ? nullptr : &pagina_.Filas()[static_cast<std::size_t>(fila)]);
}

// Returns -1 both when no cell is current and when the grid's row lies beyond the rows of pagina_,
// so any result from 0 up is a valid index.
int TFormDatosEpi::FilaActual() const {
  const int fila = lineas_->currentRow();
  return fila >= 0 && fila < static_cast<int>(pagina_.Filas().size()) ? fila : -1;
}

void TFormDatosEpi::Anadir() {
  if (!pagina_.PuedeAnadir()) return;
  TFormEdDatosEpi editor(ctx_, TModoEpi::Anadir, pagina_.Persona(), 0, this);
  editor.ShowModal();
  // A cancelled editor leaves at once: no reload, no question, and the receipt rows are not
  // touched.
  if (!editor.Editor().Guardado()) return;
  pagina_.Refrescar();
  Pintar();
  if (RefrescarAvisos) RefrescarAvisos();
  // Asked once after the editor closes, not once per line: lines added through its "Continuar"
  // share one receipt.
  if (common::MostrarPregunta("Atención", "¿Desea imprimir el Acta de Entrega?", true, common::BotonesPregunta::SiNo,
                              common::TipoMensaje::Confirmacion)) {
    ImprimirActaEntregaEpi(ctx_);
  }
  // Printed or not, the next receipt holds only its own lines.
  VaciarActaEntregaEpi(ctx_);
}

void TFormDatosEpi::Editar() {
  if (!pagina_.PuedeEditar()) return;
  // The code is read from Filas() by grid row, so the grid must have been painted since the last
  // reload. With no current row the first line is edited.
  const int fila = std::max(0, FilaActual());
  TFormEdDatosEpi editor(ctx_, TModoEpi::Editar, pagina_.Persona(), pagina_.Filas()[fila].codigo, this);
  editor.ShowModal();
  if (!editor.Editor().Guardado()) return;
  pagina_.Refrescar();
  Pintar();
  if (RefrescarAvisos) RefrescarAvisos();
}

void TFormDatosEpi::Eliminar() {
  if (!pagina_.PuedeEliminar()) return;
  const int fila = std::max(0, FilaActual());
  TFormEdDatosEpi editor(ctx_, TModoEpi::Eliminar, pagina_.Persona(), pagina_.Filas()[fila].codigo, this);
  editor.ShowModal();
  // Reloads even when the deletion was cancelled; only the notices depend on Guardado.
  pagina_.Refrescar();
  Pintar();
  if (editor.Editor().Guardado() && RefrescarAvisos) RefrescarAvisos();
}

// Renewal is not done on this page: the user is sent to the notices window, whose renewal starts
// from a notice row with its person and line.
void TFormDatosEpi::Renovar() {
  common::MostrarMensaje("Atención", "La renovación debe hacerla desde Avisos", common::TipoMensaje::Atencion);
}

void TFormDatosEpi::Historico() {
  // The current page is shared state in ctx_.estado, so the old value is kept and put back once
  // the history window closes.
  const auto antes = ctx_.estado->PantallaActual;
  ctx_.estado->PantallaActual = kPaginaHistoEpi;
  {
    // The inner block destroys the history window before the page code is restored, so its
    // destructor still runs under kPaginaHistoEpi.
    TFormHistoDatosEpi historico(ctx_, ini_, this);
    historico.ShowModal();
  }
  ctx_.estado->PantallaActual = antes;
}

void TFormDatosEpi::PasarHistorico() {
  // The dialog is told how many lines are listed now. Its result is not examined, so rows and
  // notices are refreshed whether or not anything was moved.
  TFormFiltroPasaHistoEpi pasa(ctx_, static_cast<int>(pagina_.Filas().size()), this);
  pasa.ShowModal();
  pagina_.Refrescar();
  Pintar();
  if (RefrescarAvisos) RefrescarAvisos();
}

void TFormDatosEpi::Filtro() {
  // Opens with the criteria in force, so the user adjusts the present filter; unless the dialog is
  // accepted, pagina_ keeps it unchanged.
  TFormFiltroDatosEpi filtro(ctx_, pagina_.Criterios(), this);
  if (filtro.ShowModal() != QDialog::Accepted) return;
  pagina_.AplicarFiltro(filtro.Criterios());
  Pintar();
}

void TFormDatosEpi::EliminarFiltro() {
  pagina_.EliminarFiltro();
  Pintar();
}

void TFormDatosEpi::Imprimir() {
  // Starts from the chosen person; nothing is reloaded afterwards, so the grid and its selection
  // stay as they were.
  TFormFiltroListaDatosEpi lista(ctx_, ini_, pagina_.Persona(), false, this);
  lista.ShowModal();
}

void TFormDatosEpi::Cerrar() { accept(); }

}  // namespace ppe
