// The equipment maintenance lists' sample: today 2025-06-02; E-0100
// (CARRETILLA, 1.250,00 h) with R1 (2025-01-10, 900 h, TALLER NORTE,
// task T1, labour 4 h x 25,00 at 10 % and 21 %, 2 of article A at 12,50
// at 21 %, external work 3 h x 40,00 with materials 50,00 at 21 %: 344,85)
// and R2 (2025-03-15, 1.100 h, TALLER SUR, labour 2 h x 30,00 at 21 %:
// 72,60); E-0200 with R3 (2025-02-20, parts 100,00 at 10 % and 21 %:
// 108,90). T1 is planned every 400 h or 12 months on E-0100. Every record is made
// through the maintenance editor.
#pragma once

#include <QDate>
#include <string>

#include "app/equipment/edicion_mantto_equi.h"
#include "app/equipment/intervalos_equipo.h"
#include "app/equipment/lineas_mantto_equi.h"
#include "app/kit/linea_mano_obra.h"
#include "app/kit/linea_trabajo_externo.h"
#include "app/purchasing/linea_material.h"
#include "common/mensajes.h"
#include "tests/app/equipment/equipos_fixture.h"

namespace equipos::testing {

// Builds the sample by inserting catalogue rows and machines first, then driving the maintenance
// editor as a user would. R1, R2 and R3 each open an editor, fill its data, add lines through the
// three Muestra helpers and accept. They read the codes SetUp stores in the members, so the
// catalogue rows must exist before them. Derived tests call this SetUp before opening a page.
class ManttoEquiMuestraTest : public EquiposTest {
 protected:
  void SetUp() override {
    // Set ahead of the base SetUp, so the sample's date is already in place while the base runs.
    hoy_ = QDate(2025, 6, 2);
    EquiposTest::SetUp();
    // Both states get the rights; with them withdrawn, the machines' menu refuses to add, edit or
    // delete.
    for (auto* e : {&estado(), &estado2()}) {
      e->Derechos = {true, true, true};
      e->Config.Almacen_Repu = true;
    }
    ini_ = QString::fromStdString(carpeta_) + "/Config.ini";
    norte_ = Insertar("Talleres", {{"TALLER", "TALLER NORTE"}});
    sur_ = Insertar("Talleres", {{"TALLER", "TALLER SUR"}});
    dto10_ = Insertar("Descuentos", {{"DESCUENTO", 10.0}});
    iva_ = Insertar("Impuestos", {{"IMPUESTOS", 21.0}});
    a_ = Insertar("StockRep", {{"ARTICULO", "A"}, {"CANTIDAD", 10.0}, {"PRECIO", 12.5}});
    t1_ = Catalogo("TareasManttoEqui", "TAREA", "T1");
    e1_ = Maquina("E-0100", "0", 1250);
    Cambiar("Equipos1", e1_, {{"COD_EQUIPO", "E-0100"}, {"S_TIPO_EQUI", "CARRETILLA"}});
    // T1 every 400 h on E-0100.
    TIntervaloEqui i;
    i.Tarea = t1_;
    i.STarea = "T1";
    i.Horas = 400;
    i.Meses = 12;
    // Scope 0 plans the task for this machine alone, so E-0200 has no interval.
    i.Alcance = 0;
    EXPECT_FALSE(AnadirIntervalo(ctx(), e1_, i).empty());
    e2_ = Maquina("E-0200", "0", 500);
    Cambiar("Equipos1", e2_, {{"COD_EQUIPO", "E-0200"}, {"S_TIPO_EQUI", "GRUPO"}});
    // Stays alive until SetUp ends, so messages raised while the three records are made go to the
    // simulated answers.
    common::TRespuestasSimuladas respuestas;
    r1_ = R1();
    r2_ = R2();
    r3_ = R3();
  }

  // Labour 100 less 10 % is 90, with tax 108,90; parts 25 become 30,25; external work 170 becomes
  // 205,70; together 344,85.
  int R1() {
    TEditorManttoEqui ed(ctx(), 1, e1_);
    ed.Mostrar();
    ed.Datos.Fecha = QDate(2025, 1, 10);
    ed.Datos.Horas = 900;
    ed.Datos.Factura = "FAC-2025-000123";
    ed.ElegirTaller(norte_);
    EXPECT_TRUE(ed.AnadirTarea(t1_));
    ManoObraMuestra(ed, 4, 25, dto10_);
    PiezaMuestra(ed, a_, 2, 12.5, 0);
    ExternoMuestra(ed, 3, 40, 50);
    EXPECT_TRUE(ed.Aceptar());
    return ed.Registro();
  }
  // Has no task, so R1 stays the only record with T1 done. Discount 0 means none: 60 at 21 % gives
  // 72,60.
  int R2() {
    TEditorManttoEqui ed(ctx(), 1, e1_);
    ed.Mostrar();
    ed.Datos.Fecha = QDate(2025, 3, 15);
    ed.Datos.Horas = 1100;
    ed.ElegirTaller(sur_);
    ManoObraMuestra(ed, 2, 30, 0);
    EXPECT_TRUE(ed.Aceptar());
    return ed.Registro();
  }
  // Leaves the hours unset and adds one typed part: 100 less 10 % is 90, with tax 108,90, the
  // total the menu test expects.
  int R3() {
    TEditorManttoEqui ed(ctx(), 1, e2_);
    ed.Mostrar();
    ed.Datos.Fecha = QDate(2025, 2, 20);
    ed.ElegirTaller(norte_);
    PiezaMuestra(ed, 0, 1, 100, dto10_);
    EXPECT_TRUE(ed.Aceptar());
    return ed.Registro();
  }

  void ManoObraMuestra(TEditorManttoEqui& ed, double horas, double precio, int dto) {
    kit::TLineaManoObra l(ctx(), ed, DescripcionLineasManttoEqui(TTipoLineasManttoEqui::ManoObra), 1);
    l.Mostrar();
    l.Horas = horas;
    l.Precio = precio;
    l.SalirHorasPrecio();
    l.TipoDescuento = dto;
    l.TipoImpuesto = iva_;
    EXPECT_TRUE(l.Aceptar());
  }
  // A warehouse article, or a typed part when `articulo` is 0.
  void PiezaMuestra(TEditorManttoEqui& ed, int articulo, double cantidad, double precio, int dto) {
    purchasing::TEdicionLineaMaterial linea(ctx(), ed.Edicion(), purchasing::MiembroMaterial("RepuManttoEqui"),
                                            purchasing::TModoEdicion::Anadir, 0,
                                            {kit::ClavesPadre(ed), kit::FechaLineaNueva(ctx(), ed)});
    if (articulo > 0) {
      // The article is chosen before quantity and price are assigned, so the caller's values are
      // the ones that stay.
      EXPECT_TRUE(linea.ElegirArticulo(articulo));
      linea.Datos().almacen = true;
    } else {
      linea.Datos().almacen = false;
      linea.Datos().nombre = "PIEZAS";
    }
    linea.Datos().cantidad = warehouse::Moneda(cantidad);
    linea.Datos().precio = warehouse::Moneda(precio);
    linea.Datos().tipo_descuento = dto;
    linea.Datos().tipo_impuesto = iva_;
    EXPECT_TRUE(linea.Aceptar());
    // This line is built on the editor's Edicion, not on the editor itself as in the other two
    // helpers, so the editor is told of the change here.
    ed.LineaCambiada();
  }
  void ExternoMuestra(TEditorManttoEqui& ed, double horas, double precio, double materiales) {
    kit::TLineaTrabajoExterno l(ctx(), ed, DescripcionLineasManttoEqui(TTipoLineasManttoEqui::TrabajoExterno), 1);
    l.Mostrar();
    l.HorasTaller = horas;
    l.PrecioHora = precio;
    l.ImporteMat = materiales;
    // One tax covers both parts of the work: 3 x 40 plus 50 is 170, with tax 205,70.
    l.TipoImpuMob = l.TipoImpuMat = iva_;
    EXPECT_TRUE(l.Aceptar());
  }

  QString ini_;
  // Zero until SetUp fills them. The helpers also take 0 as no discount or no article, so a code
  // used too early would pass unnoticed.
  int norte_ = 0, sur_ = 0, dto10_ = 0, iva_ = 0, a_ = 0, t1_ = 0, e1_ = 0, e2_ = 0;
  int r1_ = 0, r2_ = 0, r3_ = 0;
};

}  // namespace equipos::testing
