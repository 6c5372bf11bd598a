// The census of the program's windows (GarventoMU --census DIR): every page
// of the main window, every window its actions and the pages' actions open
// (editors included, in the mode the action opens them), each pictured and
// described, each checked against what a user must see.
//
// Files written in DIR:
//   censo.txt   one line per window (and per tab sheet of a window):
//                 ventana ID | png FILE | objeto NAME | titulo CAPTION | WxH | min WxH
//                 | etiqueta "TEXT"[!] ... | boton "TEXT"[!] ... | columna "TITLE"[!] ...
//                 | grid NAME SHOWN/RECORDS "c1;c2..." ... | dialogo "CAPTION: TEXT" ...
//               where ! marks a text the control clips, RECORDS is -1 for a
//               grid without a dataset, and an action that only showed
//               messages has a line "ventana ID | dialogo ..." alone; ID is
//               pagina:SHEET, accion:ACTION or pagina:SHEET:ACTION, with
//               /TAB for each further tab sheet shown.
//   fallos.txt  one line per failed check: ID<TAB>CHECK<TAB>DETAIL, CHECK one of
//                 tamano       the window is larger than 1366x768
//                 minimo       its minimum size is above 1366x768
//                 nombre-campo a caption, label or column title is a field name
//                 recortado    a label, button or column title is clipped
//                 numero       a number not in the Spanish display form
//                 filas        a grid shows fewer rows than its dataset holds
//                 fila-vacia   a grid row shows only empty cells
//                 sin-titulo   a check box or radio button without a caption
//                 ingles       a button text in English ("Cancel")
//                 filtro-oculta a list shown empty whose filter hides the
//                              rows its table holds: a dataset's filter,
//                              or a window's filter that its remove-filter
//                              action (AccionEliminarFiltro...) lifts to
//                              fill the list (a module's own lists); the
//                              window is then pictured again as the user
//                              who removed the filter sees it, under
//                              ID:ACTION
//                 accion-sin-filas an action on a row (edit, delete) enabled
//                              while every list of its window is empty
//                 informe-desborda a report preview's title wider than its
//                              place on the page, or a value cut where
//                              it runs into the next text (TextosDesbordados)
//                 ingles, titulo-repetido, dos-puntos-vacio
//                              a report preview's page prints English, its
//                              title twice, or a heading ending in a colon
//                              with nothing after it (TextosInformeDudosos)
//                 progreso-lleno a progress bar shown full in a window just
//                              opened, before its work has started
//               (recortado covers bold column titles, grid cells and
//               combo texts too)
//                 accion-muda  an enabled action opened nothing, said nothing
//                              and changed nothing the page shows (its labels,
//                              its buttons' enabled states, its grids' rows;
//                              a page's action that shows the sub-page shown
//                              already is run again after another one)
//   medidas.txt what each window cost, one line per line of censo.txt:
//                 ID<TAB>ms<TAB>rt<TAB>sent<TAB>received<TAB>peak-MB<TAB>rows
//               ms, rt (requests sent, each a round trip) and the bytes
//               both ways since the action (or page) that showed it
//               started; peak-MB the program's peak resident memory so far
//               (VmHWM of /proc/self/status, 0 where unknown); rows the
//               records of its grids together. tools/censo_flota runs the
//               census on large fleets and tabulates these lines.
//   *.png       the pictures, one per line of censo.txt.
//
// A page, a window and each further tab sheet of theirs is pictured on an
// owner (vehicle, machine) whose rows its lists show: the first list of
// several rows moves down its rows until the others show the most.
// A page's buttons named after an action that no registered action runs
// (the toolbars' AccionAnadir, AccionEditar...) and its Btn* buttons are
// clicked as a user would: first those the page shows, then those of each
// sub-page the page's actions show, each from its own sub-page.
// A sub-page's tool buttons (an action shown as a button, often without a
// name of its own) and the toolbars' buttons are clicked too, by their
// action's name or text.
// Actions that change or remove data, leave the program or write files are
// not run (their names or captions say so: see AccionFueraDelCenso). Print
// actions are: the report window one opens is pictured, then accepted once
// as it stands, and the report's preview pictured and checked.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "engine/core/session.h"

class QWidget;

namespace platform::report {
class PreparedReport;
}

namespace app::shell::forms {
class TFormPrincipal;
}

namespace app::shell::programa {

// What the census notes of one window: its facts (the parts of its line in
// censo.txt after the picture's) and its failed checks (ID<TAB>CHECK<TAB>DETAIL).
struct TRevisionVentana {
  QStringList Hechos;
  QStringList Fallos;
};

// Describes and checks the part `zona` of `ventana` (itself for a whole
// window) as shown now, under the census name `id`.
TRevisionVentana RevisarVentana(QWidget& ventana, QWidget& zona, const QString& id);

// The titles (bold texts) of a report's first `paginas` pages that do not
// fit their place (a column title wider than its column runs into the next
// one, or is cut), and the values cut at their column's edge right where
// the next column's text starts (a value aligned right: where the previous
// one ends), so that the two read as one; each once:
// "página N \"TEXT\" (W mm en X mm)".
QStringList TextosDesbordados(const platform::report::PreparedReport& informe, int paginas = 2);

// What a report's first `paginas` pages print that a reader stops at, each
// once, "CHECK<TAB>página N \"TEXT\"": a page number or caption in English
// ("Page 1": ingles), a title printed twice on one page (a text in the
// page's largest type, shown again: titulo-repetido) and a heading that
// ends in a colon alone on its line, nothing printed after it
// ("Informe General de Gastos:": dos-puntos-vacio; a field's caption
// beside others on its line may head an empty value).
QStringList TextosInformeDudosos(const platform::report::PreparedReport& informe, int paginas = 2);

// True for an action that removes a list's filter
// (AccionEliminarFiltroAverVehi, AccionEliminaFiltro).
bool AccionQuitaFiltro(const QString& nombre);

// The lists `zona` shows empty that fill once `quitar_filtro` (their
// window's remove-filter action) has run: the filter in force hid every row
// their table holds. Each "NAME 0 -> N filas". Nothing is run when no list
// is empty.
QStringList ListasOcultasPorFiltro(QWidget& zona, const std::function<void()>& quitar_filtro);

// Runs `accion` and handles the events it posted, and those they posted
// in turn, until none is left: a machine under load is waited for as long
// as that takes, not for a set time. The windows (dialogs, pop-up menus)
// shown meanwhile, one closed again before the end included (a busy
// machine may run a timer that closes a menu before anyone looked).
int VentanasMostradasAlEjecutar(const std::function<void()>& accion);

// Saves a picture of `ventana` as PNG; a window not shown (a modal one
// answered by a script) is laid out and drawn as it would show.
bool GuardarImagen(QWidget& ventana, const QString& fichero);

// True for an action the census does not run, by its name
// (AccionEliminaEquipo) or by what its caption or hint says it does
// ("Eliminar Equipo", "Dar de baja"); a question it asks all the same is
// answered No.
bool AccionFueraDelCenso(const QString& nombre);
bool TextoFueraDelCenso(const QString& texto);

// Runs the census into `carpeta` (made when missing); false when a file
// could not be written. The windows' failures do not make it false: they
// are in fallos.txt.
// `trafico` gives the main session's requests so far (none: 0 noted).
bool EjecutarCenso(forms::TFormPrincipal& principal, const QString& carpeta,
                   std::function<engine::TRemoteTraffic()> trafico = {});

}  // namespace app::shell::programa
