// The equipment breakdowns page: the page filter (saved, in force on a new
// workstation), the list's total, the current breakdown's amounts within
// the filter's dates, the group criterion over this machine's group rows,
// the order, the rights and the empty-list messages.
#include "app/equipment/pagina_averias_equi.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "tests/app/equipment/averias_equi_fixture.h"

namespace equipos::testing {
namespace {

class PaginaAveriasEquiTest : public AveriasEquiTest {
 protected:
  std::vector<int> CodigosAverias(const TPaginaAveriasEqui& p) const {
    std::vector<int> r;
    for (const TFilaAveriaEqui& f : p.Averias()) r.push_back(f.Codigo);
    return r;
  }
  TFiltroAveriasEqui FiltroEstado(int estado) const {
    TFiltroAveriasEqui f;
    f.Estado = estado;
    f.TextoEstado = EstadosAveriasEqui()[estado];
    return f;
  }
  app::lists::TPageState estado_pagina_{"FormAveriasEqui"};
};

TEST_F(PaginaAveriasEquiTest, SinAjustesListaLasAveriasEnTallerConElFiltroEnVigor) {
  TPaginaAveriasEqui p(ctx(), estado_pagina_, ini_);
  p.Mostrar();
  EXPECT_EQ(estado().PantallaEquiActual, kPaginaAveriasEqui);
  ASSERT_EQ(p.Equipos().Equipo(), e1_);
  EXPECT_EQ(CodigosAverias(p), std::vector<int>{b2_});
  EXPECT_EQ(p.Averia(), b2_);
  EXPECT_EQ(p.Grupos(), QStringList{"FRENOS"});
  EXPECT_TRUE(estado_pagina_.AccionHabilitada("AccionEliminarFiltroAverEqui"));
  EXPECT_EQ(estado_pagina_.Texto("PnlRegAver"), "1");
  EXPECT_EQ(estado_pagina_.Texto("LblImporteTotal"), QStringLiteral("Total Averías: 0,00  "));
  EXPECT_EQ(estado_pagina_.Texto("LblDatosEqui"), QStringLiteral(" Matrícula: E-0001,  Código: ,  Horas: 100,00"));
  EXPECT_TRUE(estado_pagina_.HintRejilla("GridAveriasEqui").startsWith("Filtro aplicado:"));
  // The open breakdown has no lines: its amounts are empty.
  EXPECT_EQ(estado_pagina_.Texto("LblTotalMob"), QString());
}

TEST_F(PaginaAveriasEquiTest, ReparadasMuestraElTotalYLosImportesDeLaAveria) {
  TPaginaAveriasEqui p(ctx(), estado_pagina_, ini_);
  p.Mostrar();
  p.Filtrar(FiltroEstado(1));
  ASSERT_EQ(CodigosAverias(p), std::vector<int>{b1_});
  EXPECT_EQ(estado_pagina_.Texto("LblImporteTotal"), QStringLiteral("Total Averías: 278,30  "));
  const std::pair<const char*, const char*> importes[] = {
      {"LblHorasMob", "2,00"},     {"LblImpoMob", "60,00"},   {"LblImpuMob", "12,60"}, {"LblTotalMob", "72,60"},
      {"LblTotMat", "60,50"},      {"LblTotTExt", "121,00"},  {"LblTotMatTExt", "24,20"},
      {"LblImporteAveria", "278,30"}};
  for (const auto& [etiqueta, texto] : importes) EXPECT_EQ(estado_pagina_.Texto(etiqueta), texto) << etiqueta;
  EXPECT_EQ(TextoColumnaAveria(p.Averias()[0], 8), QStringLiteral("278,30"));
  EXPECT_EQ(TextoColumnaAveria(p.Averias()[0], 3), QStringLiteral("05/03/2025"));

  // "Hasta" before the labour line's date: B1 still listed, its labour
  // amounts empty, the parts (dated within) still counted.
  TFiltroAveriasEqui hasta = FiltroEstado(1);
  hasta.Hasta = QDate(2025, 3, 4);
  p.Filtrar(hasta);
  ASSERT_EQ(CodigosAverias(p), std::vector<int>{b1_});
  EXPECT_EQ(estado_pagina_.Texto("LblTotalMob"), QString());
  EXPECT_EQ(estado_pagina_.Texto("LblHorasMob"), QString());
  EXPECT_EQ(estado_pagina_.Texto("LblTotMat"), QStringLiteral("60,50"));
}

TEST_F(PaginaAveriasEquiTest, ElGrupoSeleccionaPorLasFilasDeGrupoDeEsteEquipo) {
  // A vehicle breakdown with B2's number in group MOTOR: not this machine's.
  Insertar("GrupoAveriaRealizada", {{"COD_AVERIA", engine::TValue(b2_)}, {"MATRICULA", engine::TValue(7)},
                                    {"GRUPO_AVERIA", engine::TValue(motor_)},
                                    {"S_GRUPO_AVERIA", engine::TValue(std::string("MOTOR"))}});
  TPaginaAveriasEqui p(ctx(), estado_pagina_, ini_);
  p.Mostrar();
  // "Todas" selects both states, yet it is a criterion in force.
  p.Filtrar(FiltroEstado(2));
  EXPECT_EQ(CodigosAverias(p), (std::vector<int>{b1_, b2_}));
  EXPECT_TRUE(estado_pagina_.AccionHabilitada("AccionEliminarFiltroAverEqui"));
  // The state removed: index -1 and an empty text, both written.
  TFiltroAveriasEqui sin_estado = FiltroEstado(1);
  sin_estado.Estado = -1;
  p.Filtrar(sin_estado);
  EXPECT_EQ(platform::TIniFile(ini_).ReadString("AveriasEqui", "EstadoAver", ""), "-1");
  EXPECT_EQ(platform::TIniFile(ini_).ReadString("AveriasEqui", "Estado", "x"), QString());
  TFiltroAveriasEqui f = FiltroEstado(2);
  f.Grupo = motor_;
  p.Filtrar(f);
  EXPECT_EQ(CodigosAverias(p), std::vector<int>{b1_});
  const platform::TIniFile ini(ini_);
  EXPECT_EQ(ini.ReadString("AveriasEqui", "EstadoAver", ""), "2");
  EXPECT_EQ(ini.ReadString("AveriasEqui", "Estado", ""), "Todas");
  EXPECT_EQ(ini.ReadString("AveriasEqui", "CodGrupoAver", ""), QString::number(motor_));

  // Kept for the next show; the workshop criterion too.
  f.Grupo = 0;
  f.Taller = taller_;
  p.Filtrar(f);
  EXPECT_EQ(CodigosAverias(p), std::vector<int>{b1_});
  TPaginaAveriasEqui otra(ctx(), estado_pagina_, ini_);
  otra.Mostrar();
  EXPECT_EQ(otra.Filtro().Taller, taller_);
  EXPECT_EQ(CodigosAverias(otra), std::vector<int>{b1_});

  // Removing the filter leaves only the machine, and survives a restart.
  otra.EliminarFiltro();
  EXPECT_EQ(CodigosAverias(otra), (std::vector<int>{b1_, b2_}));
  EXPECT_FALSE(estado_pagina_.AccionHabilitada("AccionEliminarFiltroAverEqui"));
  EXPECT_EQ(estado_pagina_.HintRejilla("GridAveriasEqui"), QStringLiteral("DOBLE CLICK para Editar Registro"));
  TPaginaAveriasEqui tercera(ctx(), estado_pagina_, ini_);
  tercera.Mostrar();
  EXPECT_FALSE(tercera.Filtro().Activo());
  EXPECT_EQ(estado_pagina_.Texto("LblImporteTotal"), QStringLiteral("Total Averías: 278,30  "));
}

TEST_F(PaginaAveriasEquiTest, OrdenPorTituloDerechosYListaVacia) {
  TPaginaAveriasEqui p(ctx(), estado_pagina_, ini_);
  p.Mostrar();
  p.EliminarFiltro();
  EXPECT_TRUE(p.ClickTitulo("FECHAFIN"));  // the open breakdown (no exit) first
  EXPECT_EQ(p.Orden(), QStringLiteral("Orden_Salida"));
  EXPECT_EQ(CodigosAverias(p).front(), b2_);
  for (const char* sin_orden : {"HORAS", "ESTADO"}) {
    EXPECT_FALSE(p.ClickTitulo(sin_orden));
    EXPECT_EQ(p.Orden(), QStringLiteral("Orden_Salida")) << sin_orden;
  }
  EXPECT_EQ(platform::TIniFile(ini_).ReadString("AveriasEqui", "OrdenIndice", ""), "Orden_Salida");

  common::TRespuestasSimuladas respuestas;
  estado().Derechos = {};
  EXPECT_FALSE(p.PuedeAnadir());
  EXPECT_FALSE(p.PuedeEditar());
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Atención");
  estado().Derechos.fCrear = estado().Derechos.fModificar = estado().Derechos.fEliminar = true;
  EXPECT_TRUE(p.PuedeAnadir());
  EXPECT_TRUE(p.PuedeEditar());
  // An empty list: the editor does not open.
  p.Filtrar(FiltroEstado(0));
  TFiltroAveriasEqui nada;
  nada.Desde = QDate(2030, 1, 1);
  p.Filtrar(nada);
  EXPECT_TRUE(p.Averias().empty());
  // Nothing listed: a count of 0 and empty sums.
  EXPECT_EQ(estado_pagina_.Texto("PnlRegAver"), "0");
  EXPECT_EQ(estado_pagina_.Texto("LblImporteTotal"), QStringLiteral("Total Averías: 0,00  "));
  for (const char* etiqueta : {"LblTotalMob", "LblTotMat", "LblTotTExt", "LblImporteAveria"})
    EXPECT_EQ(estado_pagina_.Texto(etiqueta), QString()) << etiqueta;
  EXPECT_FALSE(p.PuedeEditar());
  EXPECT_FALSE(p.PuedeEliminar());
  ASSERT_EQ(respuestas.Mostrados().size(), 4u);
  EXPECT_EQ(respuestas.Mostrados()[2].titulo, QStringLiteral("Error al editar Avería."));
  EXPECT_EQ(respuestas.Mostrados()[3].texto, QStringLiteral("La base de datos de Averias está vacía."));
  // The panel sizes keep their limits; "Importes" fixes the panel at 200.
  p.MoverPanel(100);
  EXPECT_EQ(p.AlturaPanel(), 275);
  p.CambiarPagina(5);
  EXPECT_EQ(p.AlturaPanel(), 200);
  EXPECT_EQ(p.AnchoEquipos(), 375);
  // No machine at all: no total text.
  Borrar("Equipos1", e1_);
  p.Refrescar();
  EXPECT_TRUE(p.Equipos().Filas().empty());
  EXPECT_EQ(estado_pagina_.Texto("LblImporteTotal"), QString());
}

}  // namespace
}  // namespace equipos::testing

namespace equipos::testing {
namespace {

TEST_F(PaginaAveriasEquiTest, PasarAlHistoricoPideDerechoYConfirmacion) {
  common::TRespuestasSimuladas respuestas;
  TPaginaAveriasEqui p(ctx(), estado_pagina_, ini_);
  p.Mostrar();
  p.EliminarFiltro();
  const TCriteriosAveriasEqui c = p.Criterios(TAlcanceAveriasEqui::Equipo);
  EXPECT_EQ(c.Equipo, e1_);
  estado().Derechos = {};
  EXPECT_EQ(p.PasarHistorico(c), -1);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  estado().Derechos.fCrear = true;
  respuestas.EnCola({1});  // No
  EXPECT_EQ(p.PasarHistorico(c), -1);
  EXPECT_EQ(Contar("HistoAverEqui"), 0);
  respuestas.EnCola({0});
  EXPECT_EQ(p.PasarHistorico(c), 1);
  EXPECT_EQ(respuestas.Mostrados().back().texto, common::MensajePasaHistoAverias());
  EXPECT_EQ(CodigosAverias(p), std::vector<int>{b2_});
}

}  // namespace
}  // namespace equipos::testing
