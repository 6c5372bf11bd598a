// The routes page's criteria: the route filter on the sheets and the total,
// the list order by a title click, and the settings kept in Config.ini.
#include <gtest/gtest.h>

#include "app/routes/filtro_rutas.h"
#include "app/routes/pagina_rutas.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "tests/app/routes/rutas_fixture.h"

namespace routes::testing {
namespace {

// Vehicle v_ starts at 245000 km, and the tests chain their sheets from there in steps of 100 km:
// 245000, 245100, 245200. Two drivers exist, conductor_ from the base fixture and ana_, so a
// filter or an order by driver has something to tell apart.
class PaginaRutasTest : public RutasTest {
 protected:
  void SetUp() override {
    // The base SetUp goes first: it prepares the databases the inserts below write to, and it
    // gives conductor_ its code.
    RutasTest::SetUp();
    v_ = Vehiculo("1234-BCD", 245000, {});
    ana_ = Conductor("ANA LOPEZ");
    mudanza_ = Insertar("ServicioRuta", {{"SERVICIO", "MUDANZA"}});
  }
  // Every settings object and TIniFile in these tests opens this one path, so what one of them
  // stores another can read back.
  QString IniPaginaRutas() const { return QString::fromStdString(carpeta_ + "/Config.ini"); }
  // A sheet of v_ with one itinerary line of `precio`.
  int HojaPaginaRutas(const QDate& fecha, const char* expediente, int conductor, int servicio, double precio,
                      int km0) {
    // Each sheet covers exactly 100 km, so callers must raise km0 by at least 100 per sheet to
    // keep the ranges from overlapping.
    auto hoja = NuevaHoja(v_, km0, km0 + 100, fecha);
    hoja->Datos().expediente = QString::fromLatin1(expediente);
    hoja->Datos().conductor = conductor;
    // The name is chosen by comparing with ana_ alone. Any other code gets JUAN PEREZ, so pass
    // only ana_ or conductor_, or the code and the name on the sheet will disagree.
    hoja->Datos().s_conductor = conductor == ana_ ? QStringLiteral("ANA LOPEZ") : QStringLiteral("JUAN PEREZ");
    hoja->Datos().servicio = servicio;
    hoja->AnadirItinerario(Itinerario(precio));
    // EXPECT rather than ASSERT, because a fatal gtest assertion returns void and does not compile
    // in a method that returns int. A refused sheet marks the test as failed, but the code below
    // is still returned.
    EXPECT_TRUE(hoja->Aceptar().hecho);
    return hoja->Codigo();
  }
  int v_ = 0, ana_ = 0, mudanza_ = 0;
};

TEST_F(PaginaRutasTest, FiltroSeleccionaHojasYTotal) {
  const int a = HojaPaginaRutas(QDate(2025, 1, 10), "E-3", conductor_, 0, 100, 245000);
  const int b = HojaPaginaRutas(QDate(2025, 2, 10), "E-1", ana_, mudanza_, 40, 245100);
  const int c = HojaPaginaRutas(QDate(2025, 3, 10), "E-2", ana_, 0, 7, 245200);
  struct Caso {
    const char* nombre;
    TFiltroRutas filtro;
    std::vector<int> hojas;
    const char* total;
  };
  // The prices are 100, 40 and 7, so each subset has its own total: 147 for all, 47 for b and c,
  // 140 for a and b. Both date limits are inclusive: b is dated 10 February and passes with that
  // day as start and as end. The decimal comma and the two trailing spaces belong to the expected
  // text.
  const Caso casos[] = {
      {"sin filtro", {}, {a, b, c}, "Total Ruta: 147,00  "},
      {"conductor", {ana_, 0, {}, {}}, {b, c}, "Total Ruta: 47,00  "},
      {"servicio", {0, mudanza_, {}, {}}, {b}, "Total Ruta: 40,00  "},
      {"desde", {0, 0, QDate(2025, 2, 10), {}}, {b, c}, "Total Ruta: 47,00  "},
      {"hasta", {0, 0, {}, QDate(2025, 2, 10)}, {a, b}, "Total Ruta: 140,00  "},
      {"conductor y fechas", {ana_, 0, QDate(2025, 1, 1), QDate(2025, 2, 28)}, {b}, "Total Ruta: 40,00  "},
      {"nada pasa", {conductor_, mudanza_, {}, {}}, {}, "Total Ruta: 0,00  "},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    std::vector<int> hojas;
    // No order is passed here, and the comparison of vectors also checks the sequence, so the
    // default order a, b, c is tested too.
    for (const TFilaRuta& f : FilasHojas(ctx(), v_, k.filtro)) hojas.push_back(f.codigo);
    EXPECT_EQ(hojas, k.hojas);
    EXPECT_EQ(TotalRutasVehiculo(ctx(), v_, k.filtro), QString::fromUtf8(k.total));
    // One criterion is enough to make a filter active. A code of 0 and an invalid date both count
    // as not set.
    EXPECT_EQ(k.filtro.Activo(), k.filtro.Conductor > 0 || k.filtro.Servicio > 0 || k.filtro.Desde.isValid() ||
                                     k.filtro.Hasta.isValid());
  }
  // Another vehicle's sheets never pass.
  EXPECT_TRUE(FilasHojas(ctx(), Vehiculo("9999-ZZZ", 1000, {}), {}).empty());
}

TEST_F(PaginaRutasTest, OrdenPorTituloSeGuarda) {
  // The file numbers and drivers are laid out so that every order gives a different list: a, b, c
  // by default, c, a, b by file number and b, c, a by driver. An order that was not applied would
  // therefore show.
  const int a = HojaPaginaRutas(QDate(2025, 1, 10), "E-2", conductor_, 0, 1, 245000);
  const int b = HojaPaginaRutas(QDate(2025, 2, 10), "E-3", ana_, mudanza_, 1, 245100);
  const int c = HojaPaginaRutas(QDate(2025, 3, 10), "E-1", ana_, 0, 1, 245200);
  // Lists the sheets as the page would, with the filter and the order both taken from the settings
  // object.
  const auto orden = [&](const TAjustesRutas& aj) {
    std::vector<int> hojas;
    for (const TFilaRuta& f : FilasHojas(ctx(), v_, aj.Filtro(), aj.OrdenarPor())) hojas.push_back(f.codigo);
    return hojas;
  };
  TAjustesRutas aj(IniPaginaRutas());
  aj.Leer();
  EXPECT_TRUE(aj.Orden().isEmpty());
  EXPECT_EQ(orden(aj), (std::vector<int>{a, b, c}));

  // Columns without an order change nothing and store nothing.
  EXPECT_FALSE(aj.ClicTitulo("S_REMOLQUE"));
  EXPECT_FALSE(aj.ClicTitulo("INGRESOS"));
  // The default text coming back proves that the key is absent, which an empty default could not
  // tell from a stored empty order.
  EXPECT_TRUE(platform::TIniFile(IniPaginaRutas()).ReadString("RutasVehi", "OrdenIndice", "(nada)") == "(nada)");

  EXPECT_TRUE(aj.ClicTitulo("S_EXPEDIENTE"));
  EXPECT_EQ(aj.Orden(), QStringLiteral("Orden_Expediente"));
  EXPECT_TRUE(aj.EsColumnaOrden("S_EXPEDIENTE"));
  EXPECT_FALSE(aj.EsColumnaOrden("FECHA_SALE"));
  EXPECT_EQ(orden(aj), (std::vector<int>{c, a, b}));
  // A second click on the column already in use reports no change, and the order read back below
  // is still the one by file number.
  EXPECT_FALSE(aj.ClicTitulo("S_EXPEDIENTE"));

  // The next showing reads it back; an unknown name reads as none.
  TAjustesRutas otra(IniPaginaRutas());
  // No save was called on the first object, so finding the order here shows that ClicTitulo stores
  // it by itself.
  otra.Leer();
  EXPECT_EQ(otra.Orden(), QStringLiteral("Orden_Expediente"));
  EXPECT_EQ(orden(otra), (std::vector<int>{c, a, b}));
  // By driver: ANA LOPEZ's two sheets (ties by code), then JUAN PEREZ's.
  EXPECT_TRUE(otra.ClicTitulo("S_CONDUCTOR"));
  EXPECT_EQ(orden(otra), (std::vector<int>{b, c, a}));
  platform::TIniFile(IniPaginaRutas()).WriteString("RutasVehi", "OrdenIndice", "Orden_Inexistente");
  // The object still holds the driver order at this point. Reading has to replace it with none, or
  // the list would stay b, c, a.
  otra.Leer();
  EXPECT_TRUE(otra.Orden().isEmpty());
  EXPECT_EQ(orden(otra), (std::vector<int>{a, b, c}));
}

TEST_F(PaginaRutasTest, AjustesSeGuardanYSeLeen) {
  TAjustesRutas aj(IniPaginaRutas());
  aj.Leer();
  EXPECT_FALSE(aj.Filtro().Activo());
  EXPECT_EQ(aj.PestanaInfo(), 0);
  EXPECT_EQ(aj.AlturaPanel(), 0);

  aj.GuardarFiltro({ana_, mudanza_, QDate(2025, 1, 1), {}});
  aj.GuardarPestanaInfo(2);
  // The value 7 comes back as 2 further down, so the fuel tab is limited somewhere between saving
  // and reading.
  aj.GuardarPestanaCombus(7);
  aj.GuardarAlturaPanel(320);
  const platform::TIniFile ini(IniPaginaRutas());
  EXPECT_EQ(ini.ReadString("RutasVehi", "Conductor", ""), QString::number(ana_));
  EXPECT_EQ(ini.ReadString("RutasVehi", "FechaDel", "x"), QStringLiteral("01/01/2025"));
  // The default "x" would come back if the key were missing. Getting an empty text means that an
  // unset date is written as an empty value.
  EXPECT_EQ(ini.ReadString("RutasVehi", "FechaAl", "x"), QString());

  TAjustesRutas leidos(IniPaginaRutas());
  leidos.Leer();
  EXPECT_EQ(leidos.Filtro().Conductor, ana_);
  EXPECT_EQ(leidos.Filtro().Servicio, mudanza_);
  EXPECT_EQ(leidos.Filtro().Desde, QDate(2025, 1, 1));
  EXPECT_FALSE(leidos.Filtro().Hasta.isValid());
  EXPECT_EQ(leidos.PestanaInfo(), 2);
  EXPECT_EQ(leidos.PestanaCombus(), 2);
  EXPECT_EQ(leidos.AlturaPanel(), 320);

  leidos.QuitarFiltro();
  TAjustesRutas sin(IniPaginaRutas());
  sin.Leer();
  EXPECT_FALSE(sin.Filtro().Activo());
  // Removing the filter writes 0 over the old code instead of deleting the key, which would give
  // the empty default.
  EXPECT_EQ(platform::TIniFile(IniPaginaRutas()).ReadString("RutasVehi", "Servicio", ""), QStringLiteral("0"));

  // Texts a hand or an older version left: empty masks, nonsense, negatives.
  for (const char* texto : {"", "  /  /    ", "__/__/____", "31/02/2025", "abc"}) {
    SCOPED_TRACE(texto);
    EXPECT_FALSE(FechaAjusteRutas(QString::fromLatin1(texto)).isValid());
  }
  // Surrounding spaces are ignored and the day comes first, so this is 5 March and not 3 May.
  EXPECT_EQ(FechaAjusteRutas(" 05/03/2025 "), QDate(2025, 3, 5));
  platform::TIniFile mano(IniPaginaRutas());
  mano.WriteString("RutasVehi", "Conductor", "-4");
  // These values go straight into the file, past the saving methods, so the limits must be applied
  // on reading: -4 becomes 0, no driver filter, and 99 becomes 5.
  mano.WriteString("RutasVehi", "PcInfoActiva", "99");
  sin.Leer();
  EXPECT_EQ(sin.Filtro().Conductor, 0);
  EXPECT_EQ(sin.PestanaInfo(), 5);
}

TEST_F(PaginaRutasTest, HintDelFiltro) {
  EXPECT_EQ(HintFiltroRutas(ctx(), {}), QStringLiteral("DOBLE CLICK para Editar Registro"));
  // The filter carries only codes, so the names in the hint have to be looked up through the
  // context.
  const QString hint = HintFiltroRutas(ctx(), {ana_, mudanza_, QDate(2025, 1, 1), {}});
  EXPECT_TRUE(hint.contains(QStringLiteral("Filtro aplicado:"))) << hint.toStdString();
  EXPECT_TRUE(hint.contains(QStringLiteral("ANA LOPEZ"))) << hint.toStdString();
  EXPECT_TRUE(hint.contains(QStringLiteral("MUDANZA"))) << hint.toStdString();
}

TEST_F(PaginaRutasTest, UnRemolqueNoTieneHojasPropias) {
  // This row sets the REMOLQUE field, unlike the fixture's Remolque, which fills S_REMOLQUE and
  // adds a Remolques row.
  const int remolque = Insertar("Matriculas", {{"MATRICULA", "R-1234-BBC"}, {"REMOLQUE", true}});
  // Has to exist before the calls, so that their messages are recorded here. The first call must
  // leave it empty for the count of one below to belong to the trailer.
  common::TRespuestasSimuladas respuestas;
  EXPECT_TRUE(PuedeAnadirHoja(ctx(), v_));
  EXPECT_TRUE(respuestas.Mostrados().empty());
  EXPECT_FALSE(PuedeAnadirHoja(ctx(), remolque));
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, QStringLiteral("Atención"));
  EXPECT_EQ(respuestas.Mostrados()[0].texto,
            QStringLiteral("No se puede añadir rutas a un remolque de forma individual,\n"
                           "debe ir unido a una cabeza tractora"));
}

// Add, edit and delete on the page's sheets and the editor's lines: the
// right for the mode first, then a row for edit and delete, each with its
// own caption.
TEST_F(PaginaRutasTest, RegistroDeUnaListaPideDerechoYFila) {
  struct TCaso {
    TListaRuta lista;
    int modo, codigo;
    bool puede;
    const char *titulo, *texto;
  };
  // Mode 1 adds, 2 edits and 3 deletes; code 0 means no row is selected. Adding passes with code 0
  // because a new record needs no row. The texts are compared exactly, down to "Ruta" in the edit
  // caption and "ruta" in the delete one.
  const TCaso casos[] = {
      {TListaRuta::Hojas, 1, 0, true, "", ""},
      {TListaRuta::Hojas, 2, 7, true, "", ""},
      {TListaRuta::Hojas, 2, 0, false, "Error al editar Datos de Ruta.", "La base de datos de Rutas está vacía."},
      {TListaRuta::Hojas, 3, 0, false, "Error al eliminar Datos de ruta.", "La base de datos de Rutas está vacía."},
      {TListaRuta::Itinerarios, 2, 0, false, "Error al editar Itinerarios de Ruta.",
       "La base de datos de Itinerarios de Ruta está vacía."},
      {TListaRuta::Itinerarios, 3, 0, false, "Error al eliminar Itinerarios de Ruta.",
       "La base de datos de Itinerarios de Ruta está vacía."},
      {TListaRuta::Gastos, 2, 0, false, "Error al editar Gastos Ruta.", "La base de datos de Gastos Ruta está vacía."},
      {TListaRuta::Gastos, 3, 0, false, "Error al eliminar Gastos Ruta.", "La base de datos de Gastos Ruta está vacía."},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.lista)) + "/" + std::to_string(c.modo));
    // A new recorder per case starts the count at zero, so one case's message cannot be taken for
    // another's.
    common::TRespuestasSimuladas respuestas;
    EXPECT_EQ(PuedeAbrirRegistroRuta(ctx(), c.lista, c.modo, c.codigo), c.puede);
    if (c.puede) {
      EXPECT_TRUE(respuestas.Mostrados().empty());
      continue;
    }
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].titulo, QString::fromUtf8(c.titulo));
    EXPECT_EQ(respuestas.Mostrados()[0].texto, QString::fromUtf8(c.texto));
    EXPECT_EQ(respuestas.Mostrados()[0].tipo, common::TipoMensaje::Error);
  }
  // Without the right for the mode, the rights message comes first, also on
  // an empty list.
  estado().Derechos.fEliminar = false;
  common::TRespuestasSimuladas respuestas;
  EXPECT_FALSE(PuedeAbrirRegistroRuta(ctx(), TListaRuta::Gastos, 3, 0));
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, common::MensajeSinDerechos(estado().sUsuario));
  // Only the right to delete was withdrawn, so editing a selected row still passes.
  EXPECT_TRUE(PuedeAbrirRegistroRuta(ctx(), TListaRuta::Gastos, 2, 4));
}

}  // namespace
}  // namespace routes::testing
