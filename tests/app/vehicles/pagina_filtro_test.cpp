// The vehicle filter: the criteria's filter text and row rule, their
// section of Config.ini, and the filter dialog's controls and Accept on a
// real vehicle table.
#include <gtest/gtest.h>

#include <QFile>
#include <stdexcept>

#include "app/lists/texto_filtro.h"
#include "app/shell/acciones_matriculas.h"
#include "app/vehicles/eliminar_filtro_vehiculos.h"
#include "app/vehicles/filtro_vehiculos.h"
#include "app/vehicles/filtro_vehiculos_dialogo.h"
#include "app/vehicles/pagina_vehiculos.h"
#include "platform/ini_file.h"
#include "tests/app/vehicles/pagina_fixture.h"

namespace vehicles::testing {
namespace {

using C = TCriterioVehi;

// Follows the vehicle filter from its criteria to the filtered table. CriteriosFiltroVehi is the
// common form: it yields the filter text and the row rule, is saved to and read from Config.ini,
// and is converted to and from the filter the program holds. The dialog edits a set of criteria
// through its controls, and only Accept passes them on to the table, the file and the program. For
// the state, 0 is a real criterion and -1 means none, whereas for the code fields 0 means none.
// The archive's filter uses the same dialog with its own section of Config.ini.
TEST(CriteriosFiltroVehi, TextoYReglaDeCadaCriterio) {
  struct TCaso {
    const char* nombre;
    CriteriosFiltroVehi c;
    QString texto;
  };
  CriteriosFiltroVehi todos;
  todos.CodEmpresa = 2;
  todos.EstadoVehi = 1;
  todos.TipoVehi = 3;
  todos.Marca = 4;
  todos.Modelo = 5;
  todos.Localizacion = 6;
  todos.FechaMatricula = QDate(2020, 1, 31);
  todos.FechaAlta = QDate(2021, 2, 1);
  CriteriosFiltroVehi enServicio;
  enServicio.EstadoVehi = 0;
  CriteriosFiltroVehi servicioYTaller;
  // 5 is not a state a vehicle can match by itself; it stands for states 0 to 3 together, as the
  // expected text below spells out.
  servicioYTaller.EstadoVehi = 5;
  servicioYTaller.SEstadoVehi = "En Servicio y En Taller";
  const TCaso casos[] = {
      {"nada", {}, ""},
      {"en servicio es un criterio", enServicio, "Estado_Vehi = '0'"},
      {"servicio y taller", servicioYTaller,
       "(Estado_Vehi = '0' or Estado_Vehi = '1' or Estado_Vehi = '2' or Estado_Vehi = '3')"},
      {"todos en orden", todos,
       "Empresa = 2 and Estado_Vehi = '1' and Tipo_Vehi = 3 and Marca = 4 and Modelo = 5 and Localizacion = 6 and "
       "Fecha_Matricula >= '2020-01-31' and Fecha_Alta >= '2021-02-01'"},
  };
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    EXPECT_EQ(caso.c.TextoFiltro(), caso.texto);
    // Being set and having a filter text must go together, or the page would offer to remove a
    // filter that does nothing.
    EXPECT_EQ(caso.c.Establecido(), !caso.texto.isEmpty());
  }

  // The row rule agrees with the text.
  const QDate d(2021, 6, 1);
  for (const char* estado : {"0", "1", "2", "3"}) EXPECT_TRUE(servicioYTaller.Cumple(1, estado, 1, 1, 1, 1, d, d));
  EXPECT_FALSE(servicioYTaller.Cumple(1, "4", 1, 1, 1, 1, d, d));
  EXPECT_FALSE(enServicio.Cumple(1, "1", 1, 1, 1, 1, d, d));
  // Both dates equal their limits, so the limits are inclusive; the next line is one day short and
  // fails.
  EXPECT_TRUE(todos.Cumple(2, "1", 3, 4, 5, 6, QDate(2020, 1, 31), QDate(2021, 2, 1)));
  EXPECT_FALSE(todos.Cumple(2, "1", 3, 4, 5, 6, QDate(2020, 1, 30), QDate(2021, 2, 1)));
  // A vehicle without a registration date does not meet a date criterion.
  EXPECT_FALSE(todos.Cumple(2, "1", 3, 4, 5, 6, QDate(), QDate(2021, 2, 1)));
  // One wrong field is enough: the model is 9 instead of 5 and everything else fits.
  EXPECT_FALSE(todos.Cumple(2, "1", 3, 4, 9, 6, QDate(2020, 2, 1), QDate(2021, 2, 1)));
  // Empty criteria accept even a row with nothing filled in.
  EXPECT_TRUE(CriteriosFiltroVehi{}.Cumple(0, "", 0, 0, 0, 0, QDate(), QDate()));

  // The program keeps the same criteria.
  EXPECT_EQ(CriteriosFiltroVehi::De(todos.Filtro()), todos);
  EXPECT_EQ(CriteriosFiltroVehi::De(servicioYTaller.Filtro()), servicioYTaller);
}

class FiltroVehiTest : public PaginaTest {
 protected:
  QString Ini() { return estado().RutaConfigIni(); }
  // The default text tells a key that was never written from one written empty, which both matter
  // in these tests.
  QString Clave(const char* clave) {
    return platform::TIniFile(Ini()).ReadString("FiltroMatri", clave, "<ninguna>");
  }
};

TEST_F(FiltroVehiTest, ConfigIniGuardaYLeeLosNueveCriterios) {
  CriteriosFiltroVehi c;
  c.CodEmpresa = 7;
  c.EstadoVehi = 5;
  c.SEstadoVehi = "En Servicio y En Taller";
  c.Marca = 3;
  c.FechaAlta = QDate(2024, 12, 31);
  GuardarFiltroIni(Ini(), c);
  EXPECT_EQ(Clave("EstadoVehi"), "5");
  EXPECT_EQ(Clave("SEstadoVehi"), "En Servicio y En Taller");
  // Dates are stored as day/month/year; an unset date is written empty and an unset code as 0.
  EXPECT_EQ(Clave("FechaAlta"), "31/12/2024");
  EXPECT_EQ(Clave("FechaMatricula"), "");
  EXPECT_EQ(Clave("TipoVehi"), "0");
  EXPECT_EQ(LeerCriteriosFiltroVehi(Ini()), c);

  // Cleared: the state is written -1 and the dates empty.
  GuardarFiltroIni(Ini(), {});
  EXPECT_EQ(Clave("EstadoVehi"), "-1");
  EXPECT_EQ(Clave("FechaAlta"), "");
  EXPECT_EQ(LeerCriteriosFiltroVehi(Ini()), CriteriosFiltroVehi{});
}

// A first run (no FiltroMatri keys) filters on state 0 as stored: the page
// names that filter, so "Eliminar Filtro" is enabled for something the
// user sees; after removing it the page has no filter and the button goes.
TEST_F(FiltroVehiTest, SinClavesElEstadoCeroSeNombraComoFiltro) {
  // With no keys at all the state reads as 0, which is a criterion, and not as -1.
  const CriteriosFiltroVehi leidos = LeerCriteriosPagina(Ini(), CriteriosFiltroVehi{});
  EXPECT_EQ(leidos.EstadoVehi, 0);
  EXPECT_EQ(leidos.SEstadoVehi, CaptionEstadoFiltroVehi(0));
  EXPECT_FALSE(leidos.SEstadoVehi.isEmpty());
  EXPECT_TRUE(leidos.Establecido());
  // Saving empty criteria writes the -1 that tells a removed filter from one never saved.
  GuardarFiltroIni(Ini(), {});
  const CriteriosFiltroVehi quitados = LeerCriteriosPagina(Ini(), CriteriosFiltroVehi{});
  EXPECT_EQ(quitados.EstadoVehi, -1);
  EXPECT_EQ(quitados.SEstadoVehi, "");
  EXPECT_FALSE(quitados.Establecido());
}

TEST_F(FiltroVehiTest, ElDialogoFiltraLosVehiculosYGuardaElEstado) {
  const int volvo = Insertar("Marcas", {{"MARCA", "VOLVO"}});
  const int man = Insertar("Marcas", {{"MARCA", "MAN"}});
  const int fh = Insertar("Modelos", {{"MODELO", "FH"}, {"CODMARCA", volvo}});
  const int fm = Insertar("Modelos", {{"MODELO", "FM"}, {"CODMARCA", volvo}});
  const int tgx = Insertar("Modelos", {{"MODELO", "TGX"}, {"CODMARCA", man}});
  // One vehicle per state, with the state in the plate, so the plates listed later show directly
  // which states passed.
  for (const char* estado : {"0", "1", "2", "3", "4"}) Vehiculo(std::string("V-") + estado, estado);
  engine::TEngineTable& matriculas = Tabla("Matriculas");

  TFiltroVehiDialogo d(ctx(), &matriculas);
  // Set to true beforehand to prove that Mostrar resets it; the true seen after Accept is then
  // Accept's own.
  estado().DialogoAceptado = true;
  d.Mostrar();
  EXPECT_FALSE(estado().DialogoAceptado);
  TControlesCriteriosVehi& k = d.Controles();
  for (C c : TodosCriteriosVehi()) EXPECT_FALSE(k.QuitarHabilitado(c));

  // A brand narrows the models; removing it offers them all again.
  EXPECT_EQ(k.Opciones(C::Modelo).size(), 3u);
  k.Elegir(C::Marca, volvo);
  EXPECT_EQ(k.Opciones(C::Modelo), (std::vector<TOpcionCatalogo>{{fh, "FH"}, {fm, "FM"}}));
  EXPECT_TRUE(k.QuitarHabilitado(C::Marca));
  EXPECT_EQ(k.TextoControl(C::Marca), "VOLVO");
  // TGX belongs to the other brand and is not on offer, so choosing it throws and the model stays
  // unset.
  EXPECT_THROW(k.Elegir(C::Modelo, tgx), std::out_of_range);
  EXPECT_EQ(k.Criterios().Modelo, 0);
  k.Quitar(C::Marca);
  EXPECT_EQ(k.Criterios().Marca, 0);
  EXPECT_FALSE(k.QuitarHabilitado(C::Marca));
  EXPECT_EQ(k.Opciones(C::Modelo).size(), 3u);

  // Dates: partial text is no criterion, a complete one is, an impossible
  // one raises and keeps the date before.
  k.CambiarTextoFecha(C::FechaAlta, "12/05/    ");
  EXPECT_FALSE(k.Criterios().FechaAlta.isValid());
  EXPECT_FALSE(k.QuitarHabilitado(C::FechaAlta));
  k.CambiarTextoFecha(C::FechaAlta, "12/05/2020");
  EXPECT_EQ(k.Criterios().FechaAlta, QDate(2020, 5, 12));
  EXPECT_TRUE(k.QuitarHabilitado(C::FechaAlta));
  // A complete but impossible date differs from a partial one: it throws and 12/05/2020 stays in
  // force.
  EXPECT_THROW(k.CambiarTextoFecha(C::FechaAlta, "31/02/2021"), std::invalid_argument);
  EXPECT_EQ(k.Criterios().FechaAlta, QDate(2020, 5, 12));
  // Going back to partial text does clear the date, whether the gaps are blanks or underscores.
  // The later check for an empty FechaAlta key relies on this.
  k.CambiarTextoFecha(C::FechaAlta, "12/05/20__");
  EXPECT_FALSE(k.Criterios().FechaAlta.isValid());

  // "En Servicio y En Taller": states 0 to 3, saved as 5 with its caption.
  EXPECT_EQ(k.Opciones(C::Estado).size(), 6u);
  k.Elegir(C::Estado, 5);
  EXPECT_TRUE(k.QuitarHabilitado(C::Estado));
  // Accept has three effects, each checked below: it filters the table, writes Config.ini and
  // updates the criteria the program holds.
  d.Aceptar();
  EXPECT_TRUE(estado().DialogoAceptado);
  EXPECT_EQ(Matriculas(matriculas), (std::vector<std::string>{"V-0", "V-1", "V-2", "V-3"}));
  EXPECT_EQ(Clave("EstadoVehi"), "5");
  EXPECT_EQ(Clave("SEstadoVehi"), "En Servicio y En Taller");
  EXPECT_EQ(Clave("FechaAlta"), "");
  EXPECT_EQ(estado().FiltroVehiculos.Estado, 5);

  // "En Servicio" (index 0) is a real criterion.
  d.Mostrar();
  // The dialog opens again with the criteria accepted before, not empty.
  EXPECT_EQ(d.Controles().TextoControl(C::Estado), "En Servicio y En Taller");
  d.Controles().Elegir(C::Estado, 0);
  d.Aceptar();
  EXPECT_EQ(Matriculas(matriculas), std::vector<std::string>{"V-0"});

  // Removed and accepted with nothing set: unfiltered, -1 written.
  d.Mostrar();
  d.Controles().Quitar(C::Estado);
  EXPECT_FALSE(d.Controles().QuitarHabilitado(C::Estado));
  d.Aceptar();
  // The table's filter is switched off altogether, so all five vehicles are back.
  EXPECT_FALSE(matriculas.Filtered());
  EXPECT_EQ(Matriculas(matriculas).size(), 5u);
  EXPECT_EQ(Clave("EstadoVehi"), "-1");
  EXPECT_EQ(estado().FiltroVehiculos.Estado, -1);
}

// The main window's "Eliminar Filtro": the saved criteria, the program's
// and the table's filter all go, and the vehicle panel's action with them.
TEST_F(FiltroVehiTest, EliminarFiltroDejaLaListaEnteraYSinCriterios) {
  for (const char* estado : {"0", "1", "4"}) Vehiculo(std::string("F-") + estado, estado);
  engine::TEngineTable& matriculas = Tabla("Matriculas");
  CriteriosFiltroVehi enServicio;
  enServicio.EstadoVehi = 0;
  enServicio.SEstadoVehi = CaptionEstadoFiltroVehi(0);
  GuardarFiltroIni(Ini(), enServicio);
  // The filter is put by hand in the three places it lives in, the file, the program and the
  // table, so that the removal has something to clear in each.
  EstablecerCriterios(estado(), enServicio);
  app::lists::AplicarFiltro(matriculas, enServicio.TextoFiltro());
  // The removal proves nothing unless the list is really filtered first, hence the assertion.
  ASSERT_EQ(Matriculas(matriculas), std::vector<std::string>{"F-0"});
  EXPECT_TRUE(app::shell::SituacionMatriculas(matriculas, false).Filtrado);

  EliminarFiltroVehiculos(estado(), matriculas);
  EXPECT_EQ(Matriculas(matriculas), (std::vector<std::string>{"F-0", "F-1", "F-4"}));
  EXPECT_FALSE(app::shell::SituacionMatriculas(matriculas, false).Filtrado);
  EXPECT_EQ(Clave("EstadoVehi"), "-1");
  EXPECT_EQ(Clave("SEstadoVehi"), "");
  EXPECT_EQ(CriteriosActuales(estado()), CriteriosFiltroVehi{});
  // A closed table only loses the saved and held criteria.
  GuardarFiltroIni(Ini(), enServicio);
  // Config.ini was filled again just before, so the empty criteria read at the end are the work of
  // this second removal.
  matriculas.Close();
  EliminarFiltroVehiculos(estado(), matriculas);
  EXPECT_EQ(LeerCriteriosFiltroVehi(Ini()), CriteriosFiltroVehi{});
}

TEST_F(FiltroVehiTest, CriteriosGuardadosSeMuestranAunqueFalteSuCatalogo) {
  const int empresa = Insertar("Empresas", {{"EMPRESA", "TRANSPORTES SUR"}});
  CriteriosFiltroVehi c;
  c.CodEmpresa = empresa;
  c.TipoVehi = 999;  // no longer in its catalogue
  c.FechaMatricula = QDate(2019, 3, 4);
  c.EstadoVehi = 4;
  c.SEstadoVehi = "Baja Definitiva";
  EstablecerCriterios(estado(), c);

  // Without a table the dialog can still be shown and its criteria edited.
  TFiltroVehiDialogo d(ctx(), nullptr);
  d.Mostrar();
  TControlesCriteriosVehi& k = d.Controles();
  EXPECT_EQ(k.TextoControl(C::Empresa), "TRANSPORTES SUR");
  EXPECT_TRUE(k.QuitarHabilitado(C::Empresa));
  // The code 999 has no caption to show, so the control is blank and cannot be cleared, yet the
  // criterion itself is kept and not silently reset to 0.
  EXPECT_EQ(k.TextoControl(C::TipoVehi), "");
  EXPECT_FALSE(k.QuitarHabilitado(C::TipoVehi));
  EXPECT_EQ(k.Criterios().TipoVehi, 999);
  EXPECT_EQ(k.TextoControl(C::FechaMatricula), "04/03/2019");
  EXPECT_TRUE(k.QuitarHabilitado(C::FechaMatricula));
  EXPECT_EQ(k.TextoControl(C::Estado), "Baja Definitiva");
  EXPECT_TRUE(k.QuitarHabilitado(C::Estado));

  // Cancel (no Accept) changes nothing of the program's criteria.
  k.Quitar(C::Empresa);
  EXPECT_EQ(CriteriosActuales(estado()), c);
  EXPECT_FALSE(QFile::exists(estado().RutaConfigIni()));
}

TEST_F(FiltroVehiTest, ElFiltroDelHistoricoSoloGuardaSuSeccion) {
  const int empresa = Insertar("Empresas", {{"EMPRESA", "TRANSPORTES SUR"}});
  CriteriosFiltroVehi vivo;
  vivo.EstadoVehi = 0;
  vivo.SEstadoVehi = "En Servicio";
  // The live list gets a filter of its own, so that any mixing of the two sets of criteria would
  // show.
  EstablecerCriterios(estado(), vivo);

  TFiltroVehiDialogo d(ctx(), nullptr, TDestinoFiltroVehi::Historico);
  d.Mostrar();
  // The archived vehicles' criteria, not the vehicle list's.
  EXPECT_FALSE(d.Controles().QuitarHabilitado(C::Estado));
  d.Controles().Elegir(C::Empresa, empresa);
  d.Aceptar();
  EXPECT_TRUE(estado().DialogoAceptado);
  EXPECT_EQ(LeerCriteriosHistoVehi(Ini()).CodEmpresa, empresa);
  EXPECT_EQ(platform::TIniFile(Ini()).ReadInteger("HistoMatriculas", "CodEmpresa", 0), empresa);
  // The missing-key text, not "0", shows that the live filter's section was left unwritten.
  EXPECT_EQ(Clave("CodEmpresa"), "<ninguna>");
  EXPECT_EQ(CriteriosActuales(estado()), vivo);

  // A fresh dialog shows the saved company, so the criteria come back from Config.ini and not from
  // the first dialog.
  TFiltroVehiDialogo otra(ctx(), nullptr, TDestinoFiltroVehi::Historico);
  otra.Mostrar();
  EXPECT_EQ(otra.Controles().TextoControl(C::Empresa), "TRANSPORTES SUR");
  EliminarFiltroHistoVehiculos(Ini());
  // Equal to default criteria, so the state reads as none here and not as the 0 of a missing key.
  EXPECT_EQ(LeerCriteriosHistoVehi(Ini()), CriteriosFiltroVehi{});
  EXPECT_FALSE(LeerCriteriosHistoVehi(Ini()).Establecido());
}

}  // namespace
}  // namespace vehicles::testing
