// The main window offscreen over a local installation: module buttons and
// pages, the vehicle panel, the notices button and its actions, rights, the
// filter actions' page refresh, the repair and backup actions.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>

#include "app/shell/abrir_tablas.h"
#include "app/shell/campos.h"
#include "app/shell/cargar_configuracion.h"
#include "app/shell/forms/form_principal.h"
#include "app/shell/modulos_principal.h"
#include "app/shell/tabla_abierta.h"
#include "app/shell/ventanas_modulos.h"
#include "app/shell/testing/fakes.h"
#include "common/buscar_texto.h"
#include "common/form_base.h"
#include "common/mensajes.h"
#include "engine/sql/datasets/display_format.h"
#include "platform/grid/db_grid.h"
#include "platform/tab_pages.h"
#include "schema/forms/form_copia_seg_motor.h"
#include "schema/forms/form_reindexar_bd.h"
#include "tests/app/shell/core/shell_fixture.h"

namespace app::shell {
namespace {

class FormPrincipalTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    TAvisos avisos;
    avisos.CaducaCap = true;
    avisos_ = std::make_shared<testing::TAvisosFijos>(avisos);
    programa_->Servicios.Avisos = avisos_;
    programa_->Estado.sUsuario = "consulta";
    CargarConfiguracion(programa_->Bases, programa_->Estado);
    AbrirTablasVehi(programa_->Bases);
    ventana_ = std::make_unique<forms::TFormPrincipal>(*programa_);
    ventana_->Preparar();
  }
  void TearDown() override {
    ventana_.reset();
    ShellTest::TearDown();
  }
  std::shared_ptr<testing::TAvisosFijos> avisos_;
  std::unique_ptr<forms::TFormPrincipal> ventana_;
};

TEST_F(FormPrincipalTest, ModulePagesButtonsAndTheVehiclePanel) {
  forms::TFormPrincipal& v = *ventana_;
  EXPECT_EQ(v.PcPrincipal->ActivePageName(), "TsVehiculos");
  EXPECT_TRUE(v.Boton("BtnVehiculos")->isChecked());
  EXPECT_FALSE(v.PnlMatri->isVisibleTo(&v));
  EXPECT_EQ(v.GridVehi->model()->rowCount(), 7);
  EXPECT_FALSE(v.PcPrincipal->IsPageVisible("TsRepuestos"));  // the warehouse is in use
  // "Módulos" does not offer the hidden page; the warehouse it does.
  EXPECT_FALSE(v.Acciones().IsVisible("AccionRepuestos"));
  EXPECT_TRUE(v.Acciones().IsVisible("AccionAlmacenRepu"));

  v.MostrarModulo(modulo::kAverias);
  EXPECT_EQ(v.PcPrincipal->ActivePageName(), "TsAverias");
  EXPECT_EQ(programa_->Estado.ModuloActual, modulo::kAverias);
  EXPECT_TRUE(v.Boton("BtnAverias")->isChecked());
  EXPECT_FALSE(v.Boton("BtnVehiculos")->isChecked());
  EXPECT_TRUE(v.PnlMatri->isVisibleTo(&v));
  EXPECT_EQ(v.PnlNumReg->text(), "7 registros");
  // A button clicked is checked before its page shows: only it stays pressed.
  v.Boton("BtnVehiculos")->click();
  EXPECT_TRUE(v.Boton("BtnVehiculos")->isChecked());
  EXPECT_FALSE(v.Boton("BtnAverias")->isChecked());
  v.MostrarModulo(modulo::kAverias);

  // Equipment: its tables open on the first visit, the inner page gives the code.
  EXPECT_FALSE(programa_->Bases.Tabla("TblManttoEquipos").Active());
  v.PcEquiposEqui->ActivatePage("TsEqui57");
  v.MostrarModulo(modulo::kEquipos);
  EXPECT_TRUE(programa_->Bases.Tabla("TblManttoEquipos").Active());
  EXPECT_EQ(programa_->Estado.PantallaEquiActual, 57);
  EXPECT_FALSE(v.PcEquiposEqui->IsPageVisible("TsEqui60"));
}

// A module's page counting its show steps.
class TFormContada : public common::tFormBase {
 public:
  int veces = 0;

 protected:
  void FormShow() override { ++veces; }
};
class TPaginaContada : public IPaginaModulo {
 public:
  void Mostrar(QWidget* hoja) override { common::MostrarPagina(pagina, hoja, "Prueba", "No se ha podido crear"); }
  std::vector<TGridAbierto> Grids() const override { return {}; }
  QPointer<TFormContada> pagina;
};
class TVentanasContadas : public IVentanasModulos {
 public:
  IPaginaModulo* Pagina(std::uint8_t modulo) override {
    auto& p = paginas[modulo];
    if (!p) p = std::make_unique<TPaginaContada>();
    return p.get();
  }
  bool AbrirCatalogo(TCatalogo) override { return false; }
  bool MostrarAviso(TAccionAviso) override { return false; }
  bool AbrirPersonal() override { return false; }
  bool EditarVehiculo(int) override { return false; }
  std::map<std::uint8_t, std::unique_ptr<TPaginaContada>> paginas;
};

// Each time a module comes up its page runs its show step once: made, when
// its sheet comes up again, and when its button is pressed again; a page made
// before the main window shows (the start) runs it when the window shows.
TEST_F(FormPrincipalTest, AModulesPageRunsItsShowStepOncePerShowing) {
  forms::TFormPrincipal& v = *ventana_;
  TVentanasContadas ventanas;
  v.Ventanas = &ventanas;
  const auto veces = [&](std::uint8_t modulo) { return ventanas.paginas.at(modulo)->pagina->veces; };
  v.MostrarModulo(modulo::kRuedas);
  v.MostrarModulo(modulo::kRuedas);
  EXPECT_EQ(veces(modulo::kRuedas), 0);
  v.show();
  EXPECT_EQ(veces(modulo::kRuedas), 1);
  v.MostrarModulo(modulo::kAverias);
  EXPECT_EQ(veces(modulo::kAverias), 1);
  v.MostrarModulo(modulo::kMantenimiento);
  EXPECT_EQ(veces(modulo::kMantenimiento), 1);
  v.MostrarModulo(modulo::kAverias);
  EXPECT_EQ(veces(modulo::kAverias), 2);
  v.MostrarModulo(modulo::kAverias);
  EXPECT_EQ(veces(modulo::kAverias), 3);
  EXPECT_EQ(veces(modulo::kMantenimiento), 1);
  v.Ventanas = nullptr;
  v.hide();
}

TEST_F(FormPrincipalTest, NoticesButtonAndActionsFollowTheCheck) {
  forms::TFormPrincipal& v = *ventana_;
  // Shown, as the tool bar lays its buttons out only then.
  v.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(v.BtnTareasPdtes->isVisibleTo(&v));
  EXPECT_EQ(v.BtnTareasPdtes->text(), "    A V I S O S");
  EXPECT_TRUE(v.Acciones().IsEnabled("AccionCaducaCap"));
  EXPECT_FALSE(v.Acciones().IsEnabled("AccionManttoPdte"));
  {
    // A notice no installed module opens says so.
    common::TRespuestasSimuladas respuestas;
    v.Acciones().Execute("AccionCaducaCap");
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Certificado CAP");
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "Módulo pendiente de instalar.");
  }
  avisos_->Fijados() = TAvisos{};
  v.RefrescarAvisos();
  QCoreApplication::processEvents();
  EXPECT_FALSE(v.BtnTareasPdtes->isVisibleTo(&v));
  EXPECT_FALSE(v.Acciones().IsEnabled("AccionCaducaCap"));
}

TEST_F(FormPrincipalTest, EditingWithoutTheRightShowsTheRightsMessage) {
  testing::TVentanasGrabadas ventanas;
  ventana_->Ventanas = &ventanas;
  ventana_->AccionEditarMatriExecute();
  ASSERT_EQ(respuestas_->Mostrados().size(), 1u);
  EXPECT_TRUE(respuestas_->Mostrados()[0].texto.startsWith("Operación no permitida a consulta"));
  programa_->Estado.Derechos.fModificar = true;
  ventana_->AccionEditarMatriExecute();
  EXPECT_EQ(respuestas_->Mostrados().size(), 1u);
  ventana_->Ventanas = nullptr;
}

// The vehicle panel beside the module pages shows every plate and unit
// code whole (the trailer's R-1234-BBC fills its field).
TEST_F(FormPrincipalTest, TheVehiclePanelShowsEachPlateWhole) {
  ventana_->MostrarModulo(modulo::kControles);
  platform::grid::TDBGrid& grid = *ventana_->GridMatri;
  ASSERT_EQ(grid.model()->rowCount(), 7);
  bool remolque = false;
  for (int fila = 0; fila < grid.model()->rowCount(); ++fila) {
    for (int c = 0; c < grid.model()->columnCount(); ++c) {
      const QString texto = grid.model()->index(fila, c).data().toString();
      remolque = remolque || texto == "R-1234-BBC";
      EXPECT_LE(grid.fontMetrics().horizontalAdvance(texto) + 2 * grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin),
                grid.columnWidth(c))
          << texto.toStdString();
    }
  }
  EXPECT_TRUE(remolque);
}

TEST_F(FormPrincipalTest, TheVehicleListShowsKilometresWithThousandSeparators) {
  platform::grid::TDBGrid& grid = *ventana_->GridVehi;
  engine::TEngineTable& m = programa_->Bases.Tabla("TblMatriculas");
  ASSERT_EQ(m.FieldByName("KILOMETROS").DisplayFormat(), "###,###,###");
  int columna = -1;
  for (int c = 0; c < grid.model()->columnCount(); ++c)
    if (grid.model()->headerData(c, Qt::Horizontal).toString() == "Kilómetros") columna = c;
  ASSERT_GE(columna, 0);
  bool grande = false;
  m.First();
  for (int fila = 0; fila < grid.model()->rowCount(); ++fila, m.Next()) {
    const int km = m.FieldByName("KILOMETROS").AsInteger();
    grande = grande || km >= 1000;
    EXPECT_EQ(grid.model()->index(fila, columna).data().toString().toStdString(),
              engine::FormatFloat("###,###,###", km))
        << km;
  }
  EXPECT_TRUE(grande);  // a reading with a separator was shown
}

TEST_F(FormPrincipalTest, FilterActionsRefreshThePageOnScreenThroughTheListServices) {
  auto registro = testing::NuevoRegistro();
  testing::TVentanasGrabadas ventanas(registro);
  programa_->Servicios.Listas = std::make_shared<testing::TServiciosListasGrabados>(registro);
  // No filter window yet: said, nothing refreshed.
  EXPECT_TRUE(ventana_->Acciones().Execute("AccionFiltroMatri"));
  ASSERT_EQ(respuestas_->Mostrados().size(), 1u);
  EXPECT_EQ(respuestas_->Mostrados()[0].texto, "Este filtro todavía no está disponible.");
  EXPECT_TRUE(registro->empty());

  ventana_->Ventanas = &ventanas;
  const std::pair<const char*, TAccionFiltro> casos[] = {
      {"AccionFiltroMatri", TAccionFiltro::FiltroMatri},
      {"AccionFiltroHistoMatri", TAccionFiltro::FiltroHistoMatri},
      {"AccionEliminarFiltroHistoMatri", TAccionFiltro::EliminarFiltroHistoMatri},
      {"AccionFiltroHistoEquipos", TAccionFiltro::FiltroHistoEquipos},
      {"AccionEliminarFiltroHistoEquipos", TAccionFiltro::EliminarFiltroHistoEquipos},
  };
  for (const auto& [accion, filtro] : casos) {
    registro->clear();
    EXPECT_TRUE(ventana_->Acciones().Execute(accion)) << accion;
    EXPECT_EQ(*registro, (std::vector<std::string>{"Filtrar " + std::to_string(static_cast<int>(filtro)),
                                                   "RefrescarPagina"}))
        << accion;
  }
  // Deleting a vehicle needs the right; then the editor, then the refresh.
  registro->clear();
  ventana_->AccionEliminarMatriExecute();
  EXPECT_TRUE(registro->empty());
  EXPECT_TRUE(respuestas_->Mostrados().back().texto.startsWith("Operación no permitida a consulta"));
  programa_->Estado.Derechos.fEliminar = true;
  ventana_->AccionEliminarMatriExecute();
  EXPECT_EQ(*registro, (std::vector<std::string>{"EditarVehiculo 3", "RefrescarPagina"}));
  ventana_->Ventanas = nullptr;
}

// The vehicle panel's pop-up menu holds the main window's vehicle actions;
// a search run from it moves to the vehicle found and opens the repeat, and
// "Eliminar Filtro" runs while the list is filtered.
TEST_F(FormPrincipalTest, TheVehiclePanelsPopupMenuRunsTheVehicleActions) {
  forms::TFormPrincipal& v = *ventana_;
  v.MostrarModulo(modulo::kControles);
  ASSERT_NE(v.PmMatriculas, nullptr);
  EXPECT_EQ(v.GridMatri->contextMenuPolicy(), Qt::CustomContextMenu);
  QStringList entradas;
  for (QAction* a : v.PmMatriculas->actions()) entradas << (a->isSeparator() ? QString("-") : a->text());
  EXPECT_EQ(entradas, (QStringList{"Añadir Vehículo", "Editar Vehículo", "Eliminar Vehículo", "-", "Buscar Vehículo",
                                   "Repetir busqueda", "-", "Filtrar Vehículos", "Eliminar Filtro", "-",
                                   "Ocultar / Visualizar Columnas"}));
  const auto entrada = [&v](const QString& texto) -> QAction* {
    for (QAction* a : v.PmMatriculas->actions())
      if (a->text() == texto) return a;
    return nullptr;
  };
  emit v.PmMatriculas->aboutToShow();
  EXPECT_TRUE(entrada("Buscar Vehículo")->isEnabled());
  EXPECT_FALSE(entrada("Repetir busqueda")->isEnabled());
  EXPECT_FALSE(entrada("Eliminar Filtro")->isEnabled());

  engine::TEngineTable& matriculas = programa_->Bases.Tabla("TblMatriculas");
  {
    common::TModalesSimulados modales([](common::tFormBase& w) -> int {
      EXPECT_EQ(w.windowTitle(), "Buscar en matriculas");
      static_cast<common::TFormBuscarTexto&>(w).EditTexto()->setText("BBC");
      return QDialog::Accepted;
    });
    entrada("Buscar Vehículo")->trigger();
    EXPECT_EQ(modales.Mostrados().size(), 1);
  }
  EXPECT_EQ(matriculas.FieldByName("MATRICULA").AsString(), "R-1234-BBC");
  EXPECT_TRUE(entrada("Repetir busqueda")->isEnabled());

  // Filtered: the removal runs through the module and refreshes the page.
  auto registro = testing::NuevoRegistro();
  testing::TVentanasGrabadas ventanas(registro);
  programa_->Servicios.Listas = std::make_shared<testing::TServiciosListasGrabados>(registro);
  v.Ventanas = &ventanas;
  matriculas.SetFilter("MATRICULA = '1234-BCD'");
  matriculas.SetFiltered(true);
  emit v.PmMatriculas->aboutToShow();
  ASSERT_TRUE(entrada("Eliminar Filtro")->isEnabled());
  registro->clear();
  entrada("Eliminar Filtro")->trigger();
  EXPECT_EQ(*registro, (std::vector<std::string>{
                           "Filtrar " + std::to_string(static_cast<int>(TAccionFiltro::EliminarFiltroMatri)),
                           "RefrescarPagina"}));
  // No module offers the column chooser here: said, nothing else.
  entrada("Ocultar / Visualizar Columnas")->trigger();
  EXPECT_EQ(respuestas_->Mostrados().back().texto, "Módulo pendiente de instalar.");
  matriculas.SetFiltered(false);
  v.Ventanas = nullptr;
}

// The three table operations: the window of each, shown while both
// databases are closed; the page code and the open tables come back.
TEST_F(FormPrincipalTest, ReorderOptimiseAndRepairShowTheirWindowOverClosedDatabasesAndKeepThePage) {
  // Without the modify right no window opens.
  int mostradas = 0;
  {
    common::TModalesSimulados modales([&](common::tFormBase&) {
      ++mostradas;
      return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_TRUE(ventana_->Acciones().Execute("AccionRepararTablas"));
  }
  EXPECT_EQ(mostradas, 0);
  ASSERT_EQ(respuestas_->Mostrados().size(), 1u);

  programa_->Estado.Derechos.fModificar = true;
  ventana_->MostrarModulo(modulo::kAverias);
  programa_->Estado.PantallaActual = 16;
  const std::pair<const char*, const char*> casos[] = {{"AccionReordenarTablas", "Reordenar bases de datos"},
                                                       {"AccionOptimizarTablas", "Reindexar bases de datos"},
                                                       {"AccionRepararTablas", "Reparar bases de datos"}};
  for (const auto& [accion, titulo] : casos) {
    QString visto;
    bool cerradas = false;
    {
      common::TModalesSimulados modales([&](common::tFormBase& f) {
        visto = f.windowTitle();
        cerradas = !programa_->Bases.Tabla("TblMatriculas").Active() && !programa_->Bases.DbMaestro.Connected() &&
                   !programa_->Bases.DbMaestroLocal.Connected();
        return static_cast<int>(QDialog::Rejected);
      });
      EXPECT_TRUE(ventana_->Acciones().Execute(accion)) << accion;
    }
    EXPECT_EQ(visto, titulo) << accion;
    EXPECT_TRUE(cerradas) << accion;
    EXPECT_EQ(programa_->Estado.PantallaActual, 16) << accion;
    EXPECT_TRUE(programa_->Bases.Tabla("TblMatriculas").Active()) << accion;
    EXPECT_EQ(ventana_->GridVehi->model()->rowCount(), 7) << accion;
  }
}

TEST_F(FormPrincipalTest, AReorderRunsOnTheTablesTheProgramHadOpen) {
  namespace fs = std::filesystem;
  programa_->Estado.Derechos.fModificar = true;
  // A short run: the program holds three tables open, the folder holds
  // only those (the others are missing when the vehicle side opens again).
  const std::set<std::string> abiertas = {"Matriculas", "Marcas", "Empresas"};
  for (engine::TEngineTable* t : programa_->Bases.TablasPrincipales()) {
    if (abiertas.count(t->TableName()) > 0) {
      ASSERT_TRUE(t->Active()) << t->TableName();
      continue;
    }
    t->Close();
    for (const char* extension : {".DAT", ".IDX", ".BLB"})
      fs::remove(carpeta_.Ruta("Datos/" + t->TableName() + extension));
  }
  respuestas_->EnCola({0});  // Sí to "¿Desea comenzar la reordenación de los datos ahora?"
  {
    common::TModalesSimulados modales([](common::tFormBase& f) {
      auto& ventana = dynamic_cast<schema::forms::TFormReindexarBd&>(f);
      ventana.BtnAceptarClick();
      return ventana.result();
    });
    EXPECT_TRUE(ventana_->Acciones().Execute("AccionReordenarTablas"));
  }
  QStringList textos;
  for (const common::TDialogoMostrado& d : respuestas_->Mostrados()) textos << d.texto;
  EXPECT_TRUE(textos.contains("La reordenación ha terminado satisfactoriamente")) << textos.join('\n').toStdString();
  for (const QString& t : textos) EXPECT_FALSE(t.startsWith("Error al reordenar")) << t.toStdString();
  EXPECT_TRUE(programa_->Bases.Tabla("TblMatriculas").Active());
  EXPECT_EQ(ventana_->GridVehi->model()->rowCount(), 7);
}

// A copy of the local data remembered as the last backup, then restored
// over a changed local database from the archive the window proposes.
TEST_F(FormPrincipalTest, ALocalBackupIsRememberedAndItsRestoreBringsTheLocalDataBack) {
  namespace fs = std::filesystem;
  programa_->Estado.Derechos.fModificar = true;
  programa_->Estado.PantallaActual = 61;
  // The window names the archive after the system's date.
  const QDate hoy = QDate::currentDate();
  programa_->Estado.Reloj.Fijar(hoy);
  const QString destino = QString::fromStdString(carpeta_.Ruta("copias"));
  fs::create_directories(destino.toStdString());
  {
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      auto& ventana = dynamic_cast<schema::forms::TFormCopiaSegMotor&>(f);
      EXPECT_EQ(ventana.windowTitle(), "Salvar copia de seguridad");
      ventana.EditCarpetaDestino()->setText(destino);
      ventana.EditNomFichero()->setText("copia");
      ventana.BtnAceptarCopSegClick();
      return ventana.result();
    });
    EXPECT_TRUE(ventana_->Acciones().Execute("AccionCopiaSeg"));
  }
  ASSERT_TRUE(programa_->Estado.CopiaRealizada) << Registro();
  EXPECT_EQ(programa_->Estado.PantallaActual, 61);
  EXPECT_EQ(programa_->Estado.NombreUltimaCopia, "copia");
  EXPECT_EQ(programa_->Estado.CarpetaUltimaCopia, destino);
  EXPECT_EQ(programa_->Estado.FechaUltimaCopia.date(), hoy);
  {
    TTablaAbierta config(programa_->Bases.Tabla("TblBdRedConfig"));
    config->First();
    EXPECT_EQ(TextoDe(config->FieldByName("NomBackup")), "copia");
    EXPECT_EQ(FechaDe(config->FieldByName("FechaBackup")), hoy);
  }

  // A row the restore must take away again.
  engine::TEngineTable& grid = programa_->Bases.TablaLocal("TblConfigGrid");
  grid.Open();
  const int filas = grid.RecordCount();
  grid.Append();
  grid.FieldByName("NOM_GRID").SetAsString("GridPrueba");
  grid.Post();
  grid.Close();

  QString propuesto;
  respuestas_->EnCola({0});  // Sí to "Se sobreescribirán los datos anteriores."
  {
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      auto& ventana = dynamic_cast<schema::forms::TFormCopiaSegMotor&>(f);
      EXPECT_EQ(ventana.windowTitle(), "Restaurar copia de seguridad");
      EXPECT_EQ(ventana.CarpetaRestaurar, programa_->Estado.RutaDatosLocales());
      propuesto = ventana.EditFicheroOrigen()->text();
      ventana.BtnAceptarCopSegClick();
      return ventana.result();
    });
    EXPECT_TRUE(ventana_->Acciones().Execute("AccionRecuCopSegDatosLocales"));
  }
  EXPECT_TRUE(propuesto.startsWith(destino + "/copia ")) << propuesto.toStdString();
  EXPECT_TRUE(programa_->Estado.CopiaRealizada) << Registro();
  EXPECT_EQ(programa_->Estado.PantallaActual, 61);
  grid.Open();
  EXPECT_EQ(grid.RecordCount(), filas);
  grid.Close();
}

// A served main database: the repair window works on the server's
// database, not on this workstation's data folder, and a restore of the
// shared data is refused before anything is closed.
TEST_F(FormPrincipalTest, AServedDatabaseIsRepairedThroughTheServerAndItsRestoreIsRefused) {
  programa_->Estado.Derechos.fModificar = true;
  const std::string carpeta = programa_->Bases.DbMaestro.Directory();
  programa_->Bases.UsarBaseRemota();
  ASSERT_TRUE(programa_->Bases.BaseServida());
  QString base;
  int mostradas = 0;
  {
    common::TModalesSimulados modales([&](common::tFormBase& f) {
      ++mostradas;
      if (auto* ventana = dynamic_cast<schema::forms::TFormReindexarBd*>(&f)) base = ventana->BaseDatos();
      return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_TRUE(ventana_->Acciones().Execute("AccionRepararTablas"));
    EXPECT_EQ(mostradas, 1);
    EXPECT_EQ(base, QString::fromStdString(programa_->Bases.Nombres().Base));
    const std::size_t antes = respuestas_->Mostrados().size();
    EXPECT_TRUE(ventana_->Acciones().Execute("AccionRecuperarCopiaSeg"));
    EXPECT_EQ(mostradas, 1);
    ASSERT_EQ(respuestas_->Mostrados().size(), antes + 1);
    EXPECT_EQ(respuestas_->Mostrados().back().titulo, "Recuperar Copia de Seguridad");
  }
  {
    // The administration program installed beside this one: it is offered,
    // and Sí starts it (a stand-in that leaves a mark).
    const QString admin = QCoreApplication::applicationDirPath() + "/AdminGarventoMU";
    const QString marca = QCoreApplication::applicationDirPath() + "/AdminGarventoMU.marca";
    ASSERT_FALSE(QFile::exists(admin)) << "a real program there would be started";
    QFile::remove(marca);
    {
      QFile guion(admin);
      ASSERT_TRUE(guion.open(QIODevice::WriteOnly));
      guion.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marca).toUtf8());
    }
    QFile::setPermissions(admin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    respuestas_->EnCola({0});
    EXPECT_TRUE(ventana_->Acciones().Execute("AccionRecuperarCopiaSeg"));
    ASSERT_FALSE(respuestas_->Mostrados().empty());
    EXPECT_TRUE(respuestas_->Mostrados().back().texto.endsWith("¿Desea abrir ahora el programa de administración?"));
    bool marcado = false;
    for (int i = 0; i < 100 && !marcado; ++i) {
      marcado = QFile::exists(marca);
      if (!marcado) QThread::msleep(50);
    }
    QFile::remove(admin);
    QFile::remove(marca);
    EXPECT_TRUE(marcado) << "the administration program was not started";
  }
  programa_->Bases.UsarCarpetaPrincipal(carpeta);
  ASSERT_FALSE(programa_->Bases.BaseServida());
  AbrirTablasVehi(programa_->Bases);
  EXPECT_TRUE(programa_->Bases.Tabla("TblMatriculas").Active());
}

// A user without the modify right may copy but not restore.
TEST_F(FormPrincipalTest, RestoringNeedsTheModifyRight) {
  int mostradas = 0;
  common::TModalesSimulados modales([&](common::tFormBase&) {
    ++mostradas;
    return static_cast<int>(QDialog::Rejected);
  });
  for (const char* accion : {"AccionRecuperarCopiaSeg", "AccionRecuCopSegDatosLocales"})
    EXPECT_TRUE(ventana_->Acciones().Execute(accion));
  EXPECT_EQ(mostradas, 0);
  EXPECT_EQ(respuestas_->Mostrados().size(), 2u);
  for (const char* accion : {"AccionCopiaSeg", "AccionCopSegDatosLocales"})
    EXPECT_TRUE(ventana_->Acciones().Execute(accion));
  EXPECT_EQ(mostradas, 2);
  EXPECT_FALSE(programa_->Estado.CopiaRealizada);
}

}  // namespace
}  // namespace app::shell
