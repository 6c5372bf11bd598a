// The list pieces the vehicles page and the machines page share, each run
// over both pages' descriptions: sort by a column title (the index saved in
// the page's section and key, restored on reopen, every title bold but the
// sorting column's), "Buscar" / "Buscar Siguiente", and the column
// chooser's request for the page's own page.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <span>
#include <vector>

#include "app/gridconfig/seleccion_pagina.h"
#include "app/kit/busqueda_lista.h"
#include "app/kit/columnas_pagina.h"
#include "app/kit/orden_columnas.h"
#include "app/shell/estado_programa.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace kit::lista_pagina_test {
namespace {

// The vehicles grid: every sorting column has a title.
constexpr TOrdenColumna kOrdenesListaVehi[] = {
    {"S_EMPRESA", "Orden_Empre"}, {"MATRICULA", "Orden_Matri"}, {"S_MARCA", "Orden_Marca"},
    {"KILOMETROS", "Orden_Km"}};
// The machines grid: an order by hours may be saved but no title gives it.
constexpr TOrdenColumna kOrdenesListaEqui[] = {
    {"S_EMPRESA", "Orden_Empre", "S_EMPRESA, MATRI_EQUI"}, {"MATRI_EQUI", "Orden_MatriE"},
    {"S_MARCA_EQUI", "Orden_Marca"}, {"HORAS_TRABAJO", "Orden_Horas", nullptr, false}};

struct TPaginaLista {
  const char* nombre;
  const char* seccion;
  const char* clave;
  std::span<const TOrdenColumna> ordenes;
  QStringList columnas;      // the grid's fields, in column order
  const char* sin_orden;     // a column whose title does not sort
  const char* marca;         // the brand column
  const char* indice_marca;  // its index
  TPeticionColumnas peticion;
  const char* rejilla;
  const char* titulo_busqueda;
};

const std::vector<TPaginaLista>& PaginasLista() {
  static const std::vector<TPaginaLista> paginas = {
      {"vehiculos", "Matriculas", "OrdenIndice", kOrdenesListaVehi,
       {"S_EMPRESA", "COD_UNIDAD", "MATRICULA", "S_MARCA", "KILOMETROS", "TOTAL_HORAS"}, "TOTAL_HORAS", "S_MARCA",
       "Orden_Marca", {QStringLiteral("fConfigGridVehi"), 19}, "GridVehi", "Matriculas"},
      {"equipos", "EquiposVehi", "IndiceEquipo", kOrdenesListaEqui,
       {"S_EMPRESA", "MATRI_EQUI", "S_MARCA_EQUI", "HORAS_TRABAJO"}, "HORAS_TRABAJO", "S_MARCA_EQUI", "Orden_Marca",
       {QStringLiteral("fConfigGridEquipos"), 25}, "GridEquipos", "Equipos"},
  };
  return paginas;
}

QString LeerClave(const QString& ini, const TPaginaLista& p) {
  return platform::TIniFile(ini).ReadString(p.seccion, p.clave, QStringLiteral("?"));
}

TEST(ListaPagina, ElTituloOrdenaSeGuardaYAlReabrirSeRestauraConSuTituloNormal) {
  for (const TPaginaLista& p : PaginasLista()) {
    SCOPED_TRACE(p.nombre);
    QTemporaryDir dir;
    const QString ini = dir.filePath("Config.ini");
    TOrdenColumnas orden(p.seccion, p.clave, p.ordenes);
    orden.Leer(ini);
    EXPECT_TRUE(orden.Indice().isEmpty());
    EXPECT_EQ(orden.TituloNormal(p.columnas), -1);  // nothing saved: every title bold

    // The brand's title sorts: its index saved, its title regular.
    EXPECT_TRUE(orden.Elegir(QString::fromLatin1(p.marca).toLower(), ini));  // any case
    EXPECT_EQ(orden.Indice(), p.indice_marca);
    EXPECT_EQ(LeerClave(ini, p), p.indice_marca);
    EXPECT_EQ(orden.TituloNormal(p.columnas), p.columnas.indexOf(p.marca));

    // A column that does not sort keeps the order, writes it again and
    // leaves every title bold.
    platform::TIniFile(ini).WriteString(p.seccion, p.clave, QString());
    EXPECT_FALSE(orden.Elegir(p.sin_orden, ini));
    EXPECT_EQ(orden.Indice(), p.indice_marca);
    EXPECT_EQ(LeerClave(ini, p), p.indice_marca);
    EXPECT_EQ(orden.TituloNormal(p.columnas), -1);

    // Reopened: the saved order, its column's title regular, wherever the
    // layout put the column.
    TOrdenColumnas otra(p.seccion, p.clave, p.ordenes);
    otra.Leer(ini);
    EXPECT_EQ(otra.Indice(), p.indice_marca);
    QStringList movidas = p.columnas;
    movidas.move(movidas.indexOf(p.marca), 0);
    EXPECT_EQ(otra.TituloNormal(movidas), 0);

    // A saved name no column of the page has reads as no order.
    platform::TIniFile(ini).WriteString(p.seccion, p.clave, QStringLiteral("Orden_Ajeno"));
    otra.Leer(ini);
    EXPECT_TRUE(otra.Indice().isEmpty());
    EXPECT_EQ(otra.Campo(), nullptr);
    EXPECT_EQ(otra.TituloNormal(p.columnas), -1);
  }
}

// The machines' hours order: read back and ordered by, yet no title shows
// it (its title is no sort) and a click on that title does not choose it.
TEST(ListaPagina, UnOrdenSinTituloSeLeePeroNingunTituloLoElige) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("Config.ini");
  const TPaginaLista& p = PaginasLista()[1];
  platform::TIniFile(ini).WriteString(p.seccion, p.clave, QStringLiteral("Orden_Horas"));
  TOrdenColumnas orden(p.seccion, p.clave, p.ordenes);
  orden.Leer(ini);
  EXPECT_EQ(orden.Indice(), "Orden_Horas");
  EXPECT_STREQ(orden.Campo(), "HORAS_TRABAJO");
  EXPECT_EQ(orden.TituloNormal(p.columnas), -1);
  EXPECT_EQ(OrdenDeColumna(p.ordenes, "HORAS_TRABAJO"), nullptr);
  EXPECT_FALSE(orden.Elegir("HORAS_TRABAJO", ini));
  EXPECT_EQ(orden.Indice(), "Orden_Horas");
}

TEST(ListaPagina, BuscarNecesitaFilasYBuscarSiguienteSoloTrasUnaBusqueda) {
  for (const TPaginaLista& p : PaginasLista()) {
    SCOPED_TRACE(p.nombre);
    TBusquedaLista busqueda(p.titulo_busqueda);
    std::vector<std::pair<int, QString>> llamadas;
    const TBusquedaLista::TDialogo dialogo = [&](int modo, const QString& titulo) {
      llamadas.emplace_back(modo, titulo);
      return modo == 0;  // the first search finds, the next one does not
    };
    common::TRespuestasSimuladas respuestas;
    struct TPaso {
      long long filas;
      bool repetir;
      bool encontrado;
      size_t llamadas;     // dialog calls so far
      size_t mensajes;     // messages so far
      bool siguiente;      // "Buscar Siguiente" offered after the step
    };
    const TPaso pasos[] = {
        {3, true, false, 0, 0, false},   // a repeat before any search does nothing
        {0, false, false, 0, 1, false},  // no rows: the message, no dialog
        {3, false, true, 1, 1, true},    // a new search
        {3, true, false, 2, 1, true},    // the next one
    };
    for (const TPaso& paso : pasos) {
      EXPECT_EQ(busqueda.Buscar(paso.filas, paso.repetir, dialogo), paso.encontrado);
      EXPECT_EQ(llamadas.size(), paso.llamadas);
      EXPECT_EQ(respuestas.Mostrados().size(), paso.mensajes);
      EXPECT_EQ(busqueda.SiguienteHabilitado(paso.filas), paso.siguiente);
    }
    ASSERT_EQ(llamadas.size(), 2u);
    EXPECT_EQ(llamadas[0], std::make_pair(0, QString(p.titulo_busqueda)));
    EXPECT_EQ(llamadas[1], std::make_pair(1, QString(p.titulo_busqueda)));
    EXPECT_EQ(respuestas.Mostrados()[0].texto, common::MensajeNoHayRegistros());
    EXPECT_FALSE(busqueda.SiguienteHabilitado(0));  // the list emptied
    busqueda.Mostrar();                             // the page shown again
    EXPECT_FALSE(busqueda.SiguienteHabilitado(3));
  }
}

// Whatever module the main window shows, each page's grid gets its own page
// of the chooser; a request without flag or module asks with "fConfig" + the
// grid's name under the module shown.
TEST(ListaPagina, ElSelectorDeColumnasAbreLaPaginaPropiaDeCadaRejilla) {
  for (const TPaginaLista& p : PaginasLista()) {
    SCOPED_TRACE(p.nombre);
    for (const std::uint8_t modulo : {std::uint8_t(19), std::uint8_t(25), std::uint8_t(52), std::uint8_t(0)}) {
      app::shell::TEstadoPrograma estado;
      estado.ModuloActual = modulo;
      estado.PantallaEquiActual = 25;
      const app::gridconfig::TPeticionGrid peticion = PeticionColumnas(p.peticion, p.rejilla, estado);
      EXPECT_EQ(peticion.ModuloActual, p.peticion.Modulo);
      EXPECT_EQ(peticion.Rejilla, p.rejilla);
      const std::optional<app::gridconfig::TSeleccion> s = app::gridconfig::SeleccionarPagina(peticion);
      ASSERT_TRUE(s.has_value()) << int(modulo);
      ASSERT_NE(s->Pagina, nullptr) << int(modulo);
      EXPECT_EQ(s->Rejilla, p.rejilla) << int(modulo);
    }
    app::shell::TEstadoPrograma estado;
    estado.ModuloActual = p.peticion.Modulo;
    const app::gridconfig::TPeticionGrid defecto = PeticionColumnas({}, p.rejilla, estado);
    EXPECT_EQ(defecto.Bandera, "fConfig" + QString(p.rejilla));
    EXPECT_EQ(defecto.ModuloActual, p.peticion.Modulo);
  }
}

}  // namespace
}  // namespace kit::lista_pagina_test
