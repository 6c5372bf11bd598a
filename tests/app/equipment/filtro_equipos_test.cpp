// The machines' saved filter: one state condition for every selection, the
// section "EquiposVehi" with its defaults, "Eliminar Filtro" and the
// dialog's Cancel.
#include <QDir>

#include "app/calc/filtros_calc.h"
#include "app/equipment/criterios_filtro_equipos.h"
#include "app/equipment/filtro_equipos.h"
#include "app/shell/filtros_guardados.h"
#include "platform/ini_file.h"
#include "tests/app/equipment/equipos_fixture.h"

namespace equipos::testing {
namespace {

// Checks the machines' filter from the dialog to the rows it selects, with one machine in each
// state: A in 0, B in 1 and C in 2. The dialog edits its own copy of the criteria, Aceptar saves
// that copy to the ini file and returns it, and LeerFiltroEquipos reads it back.
// TextoFiltroEquipos turns the criteria into a condition, which the tests run against the tables.
// The archived machines follow the same path with their own section and functions.
class FiltroEquiposTest : public EquiposTest {
 protected:
  void SetUp() override {
    EquiposTest::SetUp();
    a_ = Maquina("A", "0");
    b_ = Maquina("B", "1");
    c_ = Maquina("C", "2");
    ini_ = QString::fromStdString(carpeta_) + "/Config.ini";
  }
  // Returns the plates the filter selects. An empty text means no criterion, and then " Where " is
  // left out too, since the keyword alone would not be valid SQL.
  std::vector<std::string> Listadas(const TFiltroEquipos& f) {
    const QString texto = TextoFiltroEquipos(f);
    return Textos("Equipos1", "MATRI_EQUI", texto.isEmpty() ? std::string() : " Where " + texto.toStdString());
  }
  int a_ = 0, b_ = 0, c_ = 0;
  QString ini_;
};

TEST_F(FiltroEquiposTest, CadaEstadoSeleccionaSusEquiposEnLaListaYEnLosCalculos) {
  struct Caso {
    int estado;
    std::vector<std::string> esperadas;
  };
  // -1 sets no condition, 0 to 2 select one state each, and 3 stands for 0 and 1 together, hence A
  // and B.
  for (const Caso& caso : {Caso{-1, {"A", "B", "C"}}, Caso{0, {"A"}}, Caso{1, {"B"}}, Caso{2, {"C"}},
                           Caso{3, {"A", "B"}}}) {
    TFiltroEquipos f;
    f.Estado = caso.estado;
    EXPECT_EQ(Listadas(f), caso.esperadas) << "estado " << caso.estado;
    // The calculations' condition selects the same machines.
    EXPECT_EQ(Textos("Equipos1", "MATRI_EQUI", calc::CondicionEquipos(f)), caso.esperadas) << "estado " << caso.estado;
  }
}

TEST_F(FiltroEquiposTest, AceptarGuardaElEstadoYEliminarFiltroLoQuita) {
  TDialogoFiltroEquipos dialogo(TFiltroEquipos{});
  // Sets the code and its label together; the label is saved as well.
  dialogo.ElegirEstado(3);
  EXPECT_EQ(dialogo.Criterios().SEstado, QStringLiteral("En Servicio y Taller"));
  const TFiltroEquipos aceptado = dialogo.Aceptar(ini_);
  EXPECT_EQ(Listadas(aceptado), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(FiltroAplicado(aceptado));
  {
    const platform::TIniFile ini(ini_);
    EXPECT_EQ(ini.ReadString("EquiposVehi", "EstadoEqui", ""), QStringLiteral("3"));
  }
  EXPECT_EQ(app::shell::LeerFiltroEquipos(ini_).Estado, 3);

  // Removing the filter stores "-1" and does not delete the key. A missing section is read as
  // state 0, so without the stored value the next reading would list only the machines in service.
  const TFiltroEquipos quitado = EliminarFiltroEquipos(ini_);
  EXPECT_FALSE(FiltroAplicado(quitado));
  EXPECT_EQ(Listadas(quitado), (std::vector<std::string>{"A", "B", "C"}));
  const platform::TIniFile ini(ini_);
  EXPECT_EQ(ini.ReadString("EquiposVehi", "EstadoEqui", ""), QStringLiteral("-1"));
  // The default "x" tells a key stored empty from a key that is not there.
  EXPECT_EQ(ini.ReadString("EquiposVehi", "FechaDel", "x"), QString());
  EXPECT_EQ(app::shell::LeerFiltroEquipos(ini_).Estado, -1);
}

TEST_F(FiltroEquiposTest, SinSeccionSeListanLosEquiposEnServicio) {
  {
    // Gives the file some content but not the section, so the loop covers both a file without the
    // section and a file that does not exist.
    platform::TIniFile ini(ini_);
    ini.WriteString("Otra", "Clave", "1");
  }
  for (const QString& ruta : {ini_, QString::fromStdString(carpeta_) + "/NoExiste.ini"}) {
    const TFiltroEquipos f = app::shell::LeerFiltroEquipos(ruta);
    // With nothing saved the state is 0, not the -1 of a removed filter.
    EXPECT_EQ(f.Estado, 0);
    EXPECT_TRUE(FiltroAplicado(f));  // "Eliminar Filtro" enabled
    EXPECT_EQ(Listadas(f), std::vector<std::string>{"A"});
  }
}

TEST_F(FiltroEquiposTest, CancelarNoCambiaNadaYLasFechasSolasNoSonFiltroAplicado) {
  TFiltroEquipos actual;
  // Starts with no criterion at all, so whatever leaks out of the dialog would show.
  actual.Estado = -1;
  {
    // The dialog works on a copy: neither actual nor the file may change when it is dropped
    // without Aceptar.
    TDialogoFiltroEquipos dialogo(actual);
    dialogo.Criterios().Empresa = 7;
    dialogo.ElegirEstado(0);
    // Cancel: the dialog goes without Aceptar.
  }
  EXPECT_FALSE(FiltroAplicado(actual));
  EXPECT_FALSE(QFile::exists(ini_));

  TDialogoFiltroEquipos fechas(actual);
  fechas.Criterios().FechaDel = QDate(2024, 1, 1);
  fechas.Criterios().FechaAl = QDate(2024, 1, 31);
  const TFiltroEquipos f = fechas.Aceptar(ini_);
  // The dates alone do not count as an applied filter, yet they are saved and read back just the
  // same.
  EXPECT_FALSE(FiltroAplicado(f));
  const TFiltroEquipos leido = app::shell::LeerFiltroEquipos(ini_);
  EXPECT_EQ(leido.FechaDel, QDate(2024, 1, 1));
  EXPECT_EQ(leido.FechaAl, QDate(2024, 1, 31));
  // A state item out of the list clears the state.
  fechas.ElegirEstado(2);
  // State 2 is chosen first so that there is a code and a label to clear; the unknown item 9 must
  // not leave them in place.
  fechas.ElegirEstado(9);
  EXPECT_EQ(fechas.Criterios().Estado, -1);
  EXPECT_TRUE(fechas.Criterios().SEstado.isEmpty());
}

TEST_F(FiltroEquiposTest, ElFiltroDelHistoricoTieneSuSeccionYSoloTresEstados) {
  const int ha = Insertar("HistoEquipos", {{"MATRI_EQUI", engine::TValue("A")}, {"ESTADO_EQUI", engine::TValue("0")},
                                           {"EMPRESA", engine::TValue(2)}});
  // This machine has no company, so the filter on company 2 selects only A.
  Insertar("HistoEquipos", {{"MATRI_EQUI", engine::TValue("B")}, {"ESTADO_EQUI", engine::TValue("1")}});
  // Here nothing saved reads as -1, unlike the live machines, whose default is 0.
  EXPECT_EQ(LeerFiltroHistoEquipos(ini_).Estado, -1);  // nothing saved: no criterion
  TFiltroEquipos f;
  f.Empresa = 2;
  f.Estado = 3;  // not one of the archive's items
  GuardarFiltroHistoEquipos(ini_, f);
  const TFiltroEquipos leido = LeerFiltroHistoEquipos(ini_);
  EXPECT_EQ(leido.Empresa, 2);
  // State 3 does not survive saving and reading back, while the company does.
  EXPECT_EQ(leido.Estado, -1);
  {
    const platform::TIniFile ini(ini_);
    EXPECT_EQ(ini.ReadString("HistoEquipos", "CodEmpresa", ""), QStringLiteral("2"));
    // The live machines' section must stay untouched, or the two windows would overwrite each
    // other's filter.
    EXPECT_FALSE(ini.ValueExists("EquiposVehi", "FiltroEmpresa"));
  }
  const QString texto = TextoFiltroEquipos(leido);
  // The same condition text serves both tables because HistoEquipos has the columns it names.
  EXPECT_EQ(Textos("HistoEquipos", "MATRI_EQUI", " Where " + texto.toStdString()), std::vector<std::string>{"A"});
  EXPECT_EQ(Num("HistoEquipos", ha, "EMPRESA"), 2.0);
  EXPECT_FALSE(FiltroAplicado(EliminarFiltroHistoEquipos(ini_)));
  EXPECT_EQ(LeerFiltroHistoEquipos(ini_).Empresa, 0);
}

TEST_F(FiltroEquiposTest, LasFilasDeCriteriosEditanLaCopiaDelDialogo) {
  using C = TCriteriosFiltroEquipos;
  // TOYOTA is inserted before ABB so that order by text and order of insertion differ.
  const int toyota = Catalogo("MarcasEqui", "MARCA", "TOYOTA");
  const int abb = Catalogo("MarcasEqui", "MARCA", "ABB");
  TFiltroEquipos guardado;
  guardado.Estado = 0;
  TDialogoFiltroEquipos dialogo(guardado);
  // The last argument is the number of states on offer. The list adds the blank item: 4 + 1 = 5.
  C filas(ctx(), dialogo, 4);

  // A blank item first (code 0; -1 for the state), then the catalogue by text.
  const std::vector<kit::TOpcionCriterio> marcas = filas.OpcionesCriterio(C::kMarca);
  EXPECT_EQ(marcas, (std::vector<kit::TOpcionCriterio>{{0, ""}, {abb, "ABB"}, {toyota, "TOYOTA"}}));
  EXPECT_EQ(filas.OpcionesCriterio(C::kEstado).size(), 5u);
  EXPECT_EQ(filas.OpcionesCriterio(C::kEstado).front().Codigo, -1);
  EXPECT_EQ(filas.Control(C::kAl), kit::TControlCriterio::Fecha);
  // State 0 is a criterion like the others, so it can be removed; what counts as none is -1.
  EXPECT_TRUE(filas.QuitarCriterioHabilitado(C::kEstado));

  // The rows keep no criteria of their own: each choice is seen at once in dialogo.Criterios().
  filas.ElegirCriterio(C::kMarca, toyota);
  filas.ElegirCriterio(C::kEstado, 3);
  EXPECT_EQ(dialogo.Criterios().Marca, toyota);
  EXPECT_EQ(dialogo.Criterios().SEstado, "En Servicio y Taller");
  EXPECT_TRUE(filas.QuitarCriterioHabilitado(C::kMarca));
  filas.ElegirCriterio(C::kMarca, 0);  // the blank item
  EXPECT_EQ(dialogo.Criterios().Marca, 0);
  EXPECT_FALSE(filas.QuitarCriterioHabilitado(C::kMarca));

  // A date counts once its text is one; anything else leaves it unset.
  struct Caso {
    const char* texto;
    QDate fecha;
  };
  // The first case sets a valid date, so the next must clear it and not merely leave it unset.
  // "31/02/2024" is complete but no such day exists, and it counts as no date.
  for (const Caso& caso : {Caso{"10/01/2024", QDate(2024, 1, 10)}, Caso{"10/01/____", QDate()},
                           Caso{"31/02/2024", QDate()}}) {
    filas.CambiarFechaCriterio(C::kDel, caso.texto);
    EXPECT_EQ(dialogo.Criterios().FechaDel, caso.fecha) << caso.texto;
    EXPECT_EQ(filas.QuitarCriterioHabilitado(C::kDel), caso.fecha.isValid()) << caso.texto;
  }
  // Clearing "Al" leaves "Del" and its field as they are.
  filas.CambiarFechaCriterio(C::kDel, "05/01/2024");
  filas.CambiarFechaCriterio(C::kAl, "20/01/2024");
  EXPECT_EQ(filas.FechaMostrada(C::kAl), "20/01/2024");
  filas.QuitarCriterio(C::kAl);
  EXPECT_EQ(filas.FechaMostrada(C::kAl), "");
  EXPECT_FALSE(dialogo.Criterios().FechaAl.isValid());
  EXPECT_EQ(dialogo.Criterios().FechaDel, QDate(2024, 1, 5));
  EXPECT_EQ(filas.FechaMostrada(C::kDel), "05/01/2024");
  filas.QuitarCriterio(C::kEstado);
  EXPECT_EQ(dialogo.Criterios().Estado, -1);

  // The archived machines' rows offer three states; a fourth is refused.
  filas.OfrecerEstados(3);
  // Three states plus the blank item.
  EXPECT_EQ(filas.OpcionesCriterio(C::kEstado).size(), 4u);
  // Three states are codes 0 to 2, so 3 is refused and the state stays at the -1 left by the
  // removal above.
  filas.ElegirCriterio(C::kEstado, 3);
  EXPECT_EQ(dialogo.Criterios().Estado, -1);

  // The Delete key clears a criterion, save the list report's state.
  EXPECT_TRUE(filas.SuprimirQuita(C::kEstado));
  {
    // The list report's rows: always one state, which nothing removes.
    TDialogoFiltroEquipos informe(guardado);
    C lista(ctx(), informe, 3);
    // Makes the state compulsory: the blank item goes, leaving three options that start at code 0,
    // and neither the button nor the Delete key may remove it.
    lista.MantenerEstado();
    EXPECT_FALSE(lista.SuprimirQuita(C::kEstado));
    EXPECT_TRUE(lista.SuprimirQuita(C::kMarca));
    const std::vector<kit::TOpcionCriterio> estados = lista.OpcionesCriterio(C::kEstado);
    ASSERT_EQ(estados.size(), 3u);
    EXPECT_EQ(estados.front().Codigo, 0);
    EXPECT_FALSE(lista.QuitarCriterioHabilitado(C::kEstado));
    lista.ElegirCriterio(C::kEstado, 2);
    // The codes just outside 0 to 2. Both are ignored, so the state chosen before stays; it does
    // not fall back to none.
    for (const int fuera : {-1, 3}) {
      lista.ElegirCriterio(C::kEstado, fuera);
      EXPECT_EQ(informe.Criterios().Estado, 2) << fuera;
    }
    lista.QuitarCriterio(C::kEstado);
    EXPECT_EQ(informe.Criterios().Estado, 2);
    EXPECT_EQ(informe.Criterios().SEstado, QStringLiteral("Baja"));
  }

  // Nothing reaches the saved filter until Aceptar.
  EXPECT_EQ(app::shell::LeerFiltroEquipos(ini_).Estado, 0);
  // Aceptar with the state cleared saves "-1": no state criterion at the next show.
  filas.OfrecerEstados(4);
  const TFiltroEquipos aceptado = dialogo.Aceptar(ini_);
  const platform::TIniFile ini(ini_);
  EXPECT_EQ(ini.ReadString("EquiposVehi", "EstadoEqui", ""), QStringLiteral("-1"));
  // The label is stored empty along with the code, so no old text stays beside "-1".
  EXPECT_EQ(ini.ReadString("EquiposVehi", "SEstadoEqui", "x"), QString());
  EXPECT_EQ(ini.ReadString("EquiposVehi", "FechaDel", ""), QStringLiteral("05/01/2024"));
  EXPECT_EQ(ini.ReadString("EquiposVehi", "FechaAl", "x"), QString());
  EXPECT_EQ(app::shell::LeerFiltroEquipos(ini_).Estado, -1);
  EXPECT_EQ(aceptado.Estado, -1);
}

}  // namespace
}  // namespace equipos::testing
