/*
 * Runs named script actions against the main window and keeps a record of what happened. Ejecutar
 * carries out one action at a time, but the actions ending in -ventana, and capturar-vista-previa,
 * only store a request. ResponderModal or MostrarVistaPrevia uses it up when the next form or
 * preview opens, so these steps must come before the step that opens the window. Forms and
 * previews are answered in code, so neither waits for a user. Notes go through Anotar to the
 * record; failures go through Fallo, which also prints them on stderr.
 */
#include "app/programa/ejecucion_guion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextStream>
#include <QThread>
#include <QToolButton>
#include <cstdio>
#include <utility>

#include "app/calc/calc_datos.h"
#include "app/equipment/ventanas_mantto_equi.h"
#include "app/lists/entorno_programa.h"
#include "app/shell/forms/form_principal.h"
#include "app/shell/modulos_principal.h"
#include "app/shell/programa.h"
#include "common/excepciones.h"
#include "common/vista_previa.h"
#include "platform/grid/db_grid.h"
#include "platform/tab_pages.h"

namespace app::shell::programa {

// Every replacement service gets the same Registro that Anotar appends to, so what they write
// falls in sequence among the script's own lines. Call it before the steps that are to be
// recorded.
void TGrabacion::Instalar(TPrograma& programa) {
  programa.Servicios.Pasos = std::make_shared<testing::TPasosGrabados>(Registro);
  programa.Servicios.Avisos = std::make_shared<testing::TAvisosFijos>(TAvisos{}, Registro);
  programa.Servicios.Listas = std::make_shared<testing::TServiciosListasGrabados>(Registro);
  Disenos = std::make_shared<testing::TDisenoGridsGrabado>(Registro);
}

// Replaces what the file held. The record itself is left as it was, so it can go on growing and be
// written again.
void TGrabacion::Escribir(const QString& fichero) const {
  QFile f(fichero);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return;
  QTextStream salida(&f);
  for (const std::string& linea : *Registro) salida << QString::fromStdString(linea) << "\n";
}

// Captions are compared without their "&" mnemonic marks, so titulo must be given without them:
// "&Datos" is found as "Datos". The first match wins; with none, no tab is changed and the result
// is false.
bool ElegirPestana(QWidget& ventana, const QString& titulo) {
  for (QTabWidget* pestanas : ventana.findChildren<QTabWidget*>()) {
    for (int i = 0; i < pestanas->count(); ++i) {
      if (pestanas->tabText(i).remove('&') != titulo) continue;
      // The tabs that hold it show too.
      for (QWidget* w = pestanas; w != nullptr && w != &ventana; w = w->parentWidget()) {
        // A QTabWidget keeps its pages in an inner stack, so a page's parent is that stack and its
        // grandparent the tab widget. Climbing from the found tabs up to the window, each widget
        // that proves to be such a page is made current; otherwise the chosen tab could stay
        // hidden behind another one.
        QWidget* pila = w->parentWidget();
        auto* externa = pila != nullptr ? qobject_cast<QTabWidget*>(pila->parentWidget()) : nullptr;
        if (externa != nullptr && externa->indexOf(w) >= 0) externa->setCurrentWidget(w);
      }
      pestanas->setCurrentIndex(i);
      return true;
    }
  }
  return false;
}

// The preview hook and modales_ both hold this object's address, so it must stay in place for as
// long as they can be called.
TEjecucionGuion::TEjecucionGuion(TPrograma& programa, forms::TFormPrincipal& principal, TGrabacion* grabacion)
    : programa_(programa),
      principal_(principal),
      grabacion_(grabacion),
      modales_([this](common::tFormBase& ventana) { return ResponderModal(ventana); }) {
  // A scripted run never waits in a report preview: it is noted (and
  // pictured when asked) and closed.
  common::EstablecerEjecucionVistaPrevia([this](platform::report::PreviewWindow& vista) { MostrarVistaPrevia(vista); });
}

// The preview hook is removed first because it points to this object. Terminar then reports a form
// capture that was never used.
TEjecucionGuion::~TEjecucionGuion() {
  common::EstablecerEjecucionVistaPrevia({});
  Terminar();
}

// Without a pending capture the preview is only noted, never shown. A request serves a single
// preview: it is cleared before events are processed, so a second preview opening meanwhile cannot
// write over the same file.
void TEjecucionGuion::MostrarVistaPrevia(QWidget& vista) {
  Anotar("vista-previa " + vista.windowTitle());
  if (captura_vista_.isEmpty()) return;
  const QString fichero = captura_vista_;
  captura_vista_.clear();
  // Pictured at the smallest screen the program fits (the window opens
  // maximised there), within the screen at hand.
  vista.resize(1366, 768);
  // Showing the window and letting its events run gives the layout the new size before the picture
  // is taken.
  vista.show();
  QCoreApplication::processEvents();
  if (vista.grab().save(fichero, "PNG")) {
    Anotar("capturar-vista-previa " + fichero);
  } else {
    Fallo("capturar-vista-previa: no se puede escribir " + fichero);
  }
  vista.close();
}

// Sets the named controls of a window: a choice group by its button's
// caption, an edit by its text, a list by its item.
void TEjecucionGuion::RellenarVentana(QWidget& ventana) {
  // The list is emptied before any value is set, since a click or a signal below may open another
  // form, which would come back here and apply the same values again. Each name is looked up as a
  // button group, then as an edit, then as a list.
  const QList<QPair<QString, QString>> valores = std::exchange(rellenar_ventana_, {});
  for (const auto& [nombre, valor] : valores) {
    bool hecho = false;
    if (auto* grupo = ventana.findChild<QButtonGroup*>(nombre)) {
      for (QAbstractButton* b : grupo->buttons()) {
        if (b->text().remove('&') != valor) continue;
        b->click();
        hecho = true;
        break;
      }
    } else if (auto* edit = ventana.findChild<QLineEdit*>(nombre)) {
      // Qt emits textEdited only for typing, not for setText, so it is sent by hand along with
      // editingFinished; handlers tied to user input would not run otherwise.
      edit->setText(valor);
      emit edit->textEdited(valor);
      emit edit->editingFinished();
      hecho = true;
    } else if (auto* lista = ventana.findChild<QComboBox*>(nombre)) {
      // findText gives -1 when no item has that text; the list is then left alone and the value is
      // reported as a failure. textActivated is likewise a signal Qt sends only for a user's
      // choice.
      const int i = lista->findText(valor);
      if (i >= 0) {
        lista->setCurrentIndex(i);
        emit lista->textActivated(valor);
        hecho = true;
      }
    }
    if (hecho) {
      Anotar("rellenar-ventana " + nombre + "=" + valor);
    } else {
      Fallo("rellenar-ventana " + nombre + "=" + valor + ": no existe");
    }
  }
}

// Returns false when a form capture was asked for and no form opened to take it. The request is
// cleared, so the destructor's call does not report it a second time.
bool TEjecucionGuion::Terminar() {
  if (captura_ventana_.isEmpty()) return true;
  const QString fichero = captura_ventana_;
  captura_ventana_.clear();
  return Fallo("capturar-ventana " + fichero + ": ninguna ventana se abrió");
}

// A run without a recording is allowed: notes are then dropped, while failures still reach stderr.
void TEjecucionGuion::Anotar(const QString& linea) {
  if (grabacion_ != nullptr) grabacion_->Registro->push_back(linea.toStdString());
}

// The result is false in all cases, so that a caller can note the failure and leave in one
// statement.
bool TEjecucionGuion::Fallo(const QString& texto) {
  Anotar(texto);
  std::fprintf(stderr, "GarventoMU: %s\n", qPrintable(texto));
  return false;
}

// Stands in for the user when a modal form opens. The order matters: the tab is chosen first, then
// the values are filled in, then the picture is taken, so that it shows both, and the button is
// pressed last because it may change or close the form.
int TEjecucionGuion::ResponderModal(common::tFormBase& ventana) {
  const QString nombre = ventana.objectName().isEmpty() ? QString(ventana.metaObject()->className()) : ventana.objectName();
  Anotar("ventana " + nombre + " | " + ventana.windowTitle());
  if (!pestana_ventana_.isEmpty()) {
    const QString pestana = pestana_ventana_;
    pestana_ventana_.clear();
    if (ElegirPestana(ventana, pestana)) {
      Anotar("pestana-ventana " + pestana);
    } else {
      Fallo("pestana-ventana " + pestana + ": no existe en " + nombre);
    }
  }
  // Taken before the values are filled in, so a form opened by the filling or by the click itself
  // does not press the same button again.
  const QString pulsar = std::exchange(pulsar_ventana_, QString());
  RellenarVentana(ventana);
  if (!captura_ventana_.isEmpty()) {
    const QString fichero = captura_ventana_;
    captura_ventana_.clear();
    if (GuardarImagen(ventana, fichero)) {
      Anotar("capturar-ventana " + fichero + " " + nombre);
    } else {
      Fallo("capturar-ventana: no se puede escribir " + fichero);
    }
  }
  if (!pulsar.isEmpty()) {
    auto* boton = ventana.findChild<QAbstractButton*>(pulsar);
    if (boton == nullptr || !boton->isEnabled()) {
      Fallo("pulsar-ventana " + pulsar + (boton == nullptr ? ": no existe" : ": deshabilitado"));
    } else {
      Anotar("pulsar-ventana " + pulsar);
      boton->click();
    }
  }
  // The answer is Rejected whichever button was clicked; the effects of the click come from the
  // button's own handlers.
  return QDialog::Rejected;
}

// False means that the step failed or its name is unknown. An action or button that exists but
// cannot run now is noted as "no disponible" and still gives true.
bool TEjecucionGuion::Ejecutar(const TAccionGuion& accion) {
  const QString& a = accion.Nombre;
  const QString& argumento = accion.Argumento;
  if (a == "cerrar") {
    principal_.close();
  } else if (a == "borrar-datos-prueba") {
    principal_.AccionBorrarDatosDePruebaExecute();
  } else if (a == "editar-vehiculo") {
    principal_.AccionEditarMatriExecute();
  } else if (a == "modulo") {
    principal_.MostrarModulo(static_cast<std::uint8_t>(argumento.toInt()));
  } else if (a == "pestana") {
    // The module pages are tried first, then the inner tabs of the equipment page. A hidden page
    // is refused instead of being forced into view, as a user could not reach it either.
    for (const TPaginaModulo& p : PaginasModulos())
      if (argumento == p.Pagina) {
        if (!principal_.PcPrincipal->IsPageVisible(p.Pagina)) return Fallo("pestana " + argumento + ": oculta");
        principal_.MostrarModulo(p.Codigo);
        return true;
      }
    if (principal_.PcEquiposEqui == nullptr || principal_.PcEquiposEqui->Page(argumento) == nullptr)
      return Fallo("pestana " + argumento + ": no existe");
    if (!principal_.PcEquiposEqui->IsPageVisible(argumento)) return Fallo("pestana " + argumento + ": oculta");
    principal_.PcEquiposEqui->ActivatePage(argumento);
    principal_.MostrarModulo(modulo::kEquipos);
  } else if (a == "ejecutar") {
    // The name is sought in the main window's actions, then in those of the forms on the active
    // page, and last among that page's tool buttons. The step therefore depends on which page is
    // showing.
    platform::TActionRegistry* acciones = &principal_.Acciones();
    if (!acciones->Contains(argumento)) {
      acciones = nullptr;
      if (QWidget* hoja = principal_.PcPrincipal->Page(principal_.PcPrincipal->ActivePageName()))
        for (common::tFormBase* ventana : hoja->findChildren<common::tFormBase*>())
          if (ventana->Acciones().Contains(argumento)) acciones = &ventana->Acciones();
    }
    if (acciones == nullptr) {
      // A toolbar button of that name on the sheet shown (the pages whose
      // buttons are not registered actions).
      QToolButton* boton = nullptr;
      if (QWidget* hoja = principal_.PcPrincipal->Page(principal_.PcPrincipal->ActivePageName()))
        for (QToolButton* b : hoja->findChildren<QToolButton*>(argumento))
          if (b->isVisible()) boton = b;
      if (boton == nullptr) return Fallo("ejecutar " + argumento + ": no existe");
      if (!boton->isEnabled()) {
        Anotar("ejecutar " + argumento + " no disponible");
        return true;
      }
      boton->click();
      Anotar("ejecutar " + argumento + " hecho");
      return true;
    }
    if (!acciones->Execute(argumento)) {
      Anotar("ejecutar " + argumento + " no disponible");
      return true;
    }
    Anotar("ejecutar " + argumento + " hecho");
  } else if (a == "capturar") {
    // Pictures the window in front: a modal one, else the active one, else the main window, as no
    // window is active when the program lacks the focus.
    QWidget* activa = QApplication::activeModalWidget();
    if (activa == nullptr) activa = QApplication::activeWindow();
    if (activa == nullptr) activa = &principal_;
    if (!GuardarImagen(*activa, argumento)) return Fallo("capturar: no se puede escribir " + argumento);
    Anotar("capturar " + argumento + " " + activa->objectName());
  } else if (a == "capturar-ventana") {
    captura_ventana_ = argumento;
  } else if (a == "rellenar-ventana") {
    const qsizetype igual = argumento.indexOf('=');
    // Refuses both a missing "=" (-1) and an empty name (0). Only the first "=" splits, so
    // "Nota=a=b" sets Nota to "a=b". Repeated steps add up until the next form takes them all.
    if (igual <= 0) return Fallo("rellenar-ventana " + argumento + ": falta Nombre=Valor");
    rellenar_ventana_.append({argumento.left(igual), argumento.mid(igual + 1)});
  } else if (a == "pulsar-ventana") {
    pulsar_ventana_ = argumento;
  } else if (a == "capturar-vista-previa") {
    captura_vista_ = argumento;
  } else if (a == "pestana-ventana") {
    pestana_ventana_ = argumento;
  } else if (a == "vehiculo") {
    bool hallado = false;
    common::EjecutarProtegido([&] {
      hallado = programa_.Bases.Tabla("TblMatriculas").Locate("MATRICULA", engine::TValue(argumento.toStdString()));
      return true;
    });
    if (!hallado) return Fallo("vehiculo " + argumento + ": no existe");
    Anotar("vehiculo " + argumento);
  } else if (a == "equipo") {
    // The machine current in the equipment page's lists (the machines'
    // grids of its tabs, by their "Matrícula..." column).
    bool hallado = false;
    if (principal_.PcEquiposEqui != nullptr)
      for (QTableWidget* grid : principal_.PcEquiposEqui->findChildren<QTableWidget*>()) {
        if (grid->objectName() != "GridEquipos" && grid->objectName() != "GridEqui") continue;
        int columna = -1;
        // The search stops at the first heading that matches; a grid without one is searched by
        // its first column.
        for (int c = 0; c < grid->columnCount() && columna < 0; ++c)
          if (grid->horizontalHeaderItem(c) != nullptr &&
              grid->horizontalHeaderItem(c)->text().startsWith("Matrícula Equi"))
            columna = c;
        if (columna < 0) columna = 0;
        for (int f = 0; f < grid->rowCount(); ++f)
          if (grid->item(f, columna) != nullptr && grid->item(f, columna)->text() == argumento) {
            grid->setCurrentCell(f, 0);
            hallado = true;
          }
      }
    // The editors' steps open that machine's records.
    {
      const calc::CalcContext ctx = app::lists::ContextoPrograma(programa_);
      // Looks the machine up in the table as well, so one that no grid lists is still found, and
      // keeps its code in equipo_guion_ for the editor steps.
      calc::TConsulta q(ctx, calc::TBase::Principal,
                        {"Select Codigo Into Memory DbEquiGuion from Equipos1", "Where Matri_Equi = :m"});
      q.Param("m").SetAsString(calc::Ansi(argumento));
      q.Abrir();
      if (!q.q().IsEmpty()) {
        equipo_guion_ = calc::Entero(q.Campo("CODIGO"));
        hallado = true;
      }
    }
    if (!hallado) return Fallo("equipo " + argumento + ": no existe");
    Anotar("equipo " + argumento);
  } else if (a == "pestana-pagina") {
    // A tab of the window the active page shows.
    QWidget* hoja = principal_.PcPrincipal->Page(principal_.PcPrincipal->ActivePageName());
    if (hoja == nullptr || !ElegirPestana(*hoja, argumento)) return Fallo("pestana-pagina " + argumento + ": no existe");
    Anotar("pestana-pagina " + argumento);
  } else if (a == "persona") {
    // The person current in the personnel list (the windows of the
    // personnel open on it).
    bool hallado = false;
    common::EjecutarProtegido([&] {
      engine::TEngineTable& personas = programa_.Bases.Tabla("TblConductores");
      // The personnel table may still be closed at this point, and Locate needs it open.
      if (!personas.Active()) personas.Open();
      hallado = personas.Locate("CONDUCTOR", engine::TValue(calc::Ansi(argumento)));
      return true;
    });
    if (!hallado) return Fallo("persona " + argumento + ": no existe");
    Anotar("persona " + argumento);
  } else if (a == "editar-mantto-equipo" || a == "editar-averia-equipo") {
    // The editor of the chosen machine's latest maintenance or breakdown
    // (add when it has none).
    const calc::CalcContext ctx = app::lists::ContextoPrograma(programa_);
    // Zero means that no "equipo" step has found a machine yet, so that step has to come first.
    if (equipo_guion_ == 0) return Fallo(a + ": ningún equipo elegido");
    const bool mantto = a == "editar-mantto-equipo";
    calc::TConsulta q(ctx, calc::TBase::Principal,
                      {std::string("Select Codigo Into Memory DbUltimoGuion from ") +
                           (mantto ? "ManttoEquipos" : "AveriasEqui"),
                       "Where Cod_Equipo = :e", "Order By Codigo"});
    q.Param("e").SetAsInteger(equipo_guion_);
    int ultimo = 0;
    // Rows come in rising code order, so the last one read is the latest: codes 3, 8 and 12 leave
    // 12 and mode 2, which opens that record. No rows leave 0 and mode 1, which adds one.
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) ultimo = calc::Entero(q.Campo("CODIGO"));
    const int modo = ultimo > 0 ? 2 : 1;
    common::EjecutarProtegido([&] {
      return mantto ? equipos::AbrirEdManttoEqui(ctx, modo, equipo_guion_, ultimo, false, &principal_)
                    : equipos::AbrirEdAveriasEqui(ctx, modo, equipo_guion_, ultimo, &principal_);
    });
    Anotar(a + " hecho");
  } else if (a == "refrescar") {
    common::EjecutarProtegido([&] {
      programa_.Bases.Tabla("TblMatriculas").Refresh();
      principal_.MuestraNumRegistros();
      return true;
    });
  } else if (a == "editar-tabla") {
    // Enters edit mode and leaves it at once, which shows whether the table lets itself be edited
    // without storing a change. A refusal is noted as "fallido", yet the step returns true.
    const bool ok = common::EjecutarProtegido([&] {
      engine::TEngineTable& tabla = programa_.Bases.Tabla(argumento.toStdString());
      tabla.Edit();
      tabla.Cancel();
      return true;
    });
    Anotar("editar-tabla " + argumento + (ok ? " hecho" : " fallido"));
  } else if (a == "anotar-vehiculos") {
    Anotar(QString("vehiculos %1").arg(principal_.GridVehi->model()->rowCount()));
  } else if (a == "anotar-avisos") {
    QStringList activas;
    for (const QString& nombre : principal_.Acciones().Names())
      if (nombre.startsWith("AccionCaduca") || nombre.startsWith("AccionManttoPdte") ||
          nombre.startsWith("AccionControlPendiente") || nombre.startsWith("AccionFalta") ||
          nombre.startsWith("AccionStockMin"))
        if (principal_.Acciones().IsEnabled(nombre)) activas << nombre;
    // isVisibleTo asks whether the button would show if the main window did, so the answer holds
    // even while that window is not on screen.
    Anotar(QString("avisos %1 %2")
               .arg(principal_.BtnTareasPdtes->isVisibleTo(&principal_) ? "visibles" : "ocultos")
               .arg(activas.join(' ')));
  } else if (a == "anotar-pantalla") {
    Anotar(QString("pantalla %1 modulo %2").arg(programa_.Estado.PantallaActual).arg(programa_.Estado.ModuloActual));
  } else if (a == "anotar-pagina") {
    const QString activa = principal_.PcPrincipal->ActivePageName();
    QStringList ventanas;
    if (QWidget* hoja = principal_.PcPrincipal->Page(activa))
      for (const common::tFormBase* ventana : hoja->findChildren<common::tFormBase*>()) ventanas << ventana->windowTitle();
    Anotar("pagina " + activa + " " + (ventanas.isEmpty() ? QString("ninguna") : ventanas.join(" | ")));
  } else if (a == "anotar-peticiones") {
    Anotar(peticiones_.Anotar(programa_.Bases.SesionBd.RemoteTraffic(), argumento));
  } else if (a == "esperar-fichero") {
    // Tells the waiting side it got here; bounded: at most 30 seconds.
    QFile(argumento + ".esperando").open(QIODevice::WriteOnly);
    for (int i = 0; i < 600 && !QFileInfo::exists(argumento); ++i) {
      QCoreApplication::processEvents();
      QThread::msleep(50);
    }
  } else {
    return Fallo("acción desconocida " + a);
  }
  return true;
}

}  // namespace app::shell::programa
