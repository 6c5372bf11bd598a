// The other return editor: every recomputation runs on to the total, the
// credit state and date follow each other, add, edit and delete one row.
#include <gtest/gtest.h>

#include "app/warehouse/edicion_otra_devolucion.h"
#include "common/mensajes.h"
#include "tests/app/warehouse/almacen_fixture.h"

namespace warehouse::testing {
namespace {

// Exercises TEdicionOtraDevolucion at two levels: the arithmetic held in Datos(), and the rows it
// writes to OtrasDevoRep. The dialog's fields are imitated by assigning to Datos() and then
// calling the matching Salir method, since the assignment alone recomputes nothing; the Elegir and
// Quitar methods recompute by themselves. A figure typed by hand replaces the calculated one, and
// only the steps after it are worked out again.
class EdicionOtraDevolucionTest : public AlmacenTest {
 protected:
  TLineMoney Bloque(const TDatosOtraDevolucion& d) {
    // A missing amount becomes -1 so that it fails the comparison instead of passing for a real 0.
    return {d.importe.value_or(-1), d.descuento.value_or(-1), d.base_imponible.value_or(-1), d.impuestos.value_or(-1),
            d.total.value_or(-1)};
  }
};

TEST_F(EdicionOtraDevolucionTest, EachRecomputationRunsOnToTheTotal) {
  TEdicionOtraDevolucion ed(ctx(), TModoEdicion::Anadir);
  EXPECT_EQ(ed.Datos().fecha, hoy_);
  ed.ElegirDescuento(descuento10_);
  ed.ElegirImpuesto(impuesto21_);
  ed.Datos().precio = M("10");
  ed.SalirPrecio();
  // With a price but no quantity there is nothing to multiply, so the amount stays empty rather
  // than 0.
  EXPECT_FALSE(ed.Datos().importe.has_value());
  ed.Datos().cantidad = M("3");
  ed.SalirCantidad();
  // 3 x 10 = 30, less 10 % = 27, plus 21 % of 27 = 5.67, total 32.67.
  EXPECT_EQ(Bloque(ed.Datos()), (TLineMoney{M("30"), M("3"), M("27"), M("5.67"), M("32.67")}));
  ed.Datos().precio = M("12");
  ed.SalirPrecio();
  EXPECT_EQ(Bloque(ed.Datos()), (TLineMoney{M("36"), M("3.6"), M("32.4"), M("6.804"), M("39.204")}));
  ed.QuitarImpuesto();
  EXPECT_EQ(Bloque(ed.Datos()), (TLineMoney{M("36"), M("3.6"), M("32.4"), M("0"), M("32.4")}));
  EXPECT_EQ(ed.Datos().tipo_impuesto, 0);
  // A discount typed by hand stays and the total follows it.
  ed.Datos().descuento = M("6");
  ed.SalirDescuento();
  // Only the steps after the discount move: 36 - 6 = 30. The tax remains 0 because its type was
  // removed above.
  EXPECT_EQ(Bloque(ed.Datos()), (TLineMoney{M("36"), M("6"), M("30"), M("0"), M("30")}));
  ed.Datos().impuestos = M("1.5");
  ed.SalirImpuestos();
  EXPECT_EQ(ed.Datos().total, M("31.5"));
  ed.QuitarDescuento();
  // Removing the discount raises the base to 36, but the 1.5 of tax typed by hand is kept: 36 +
  // 1.5 = 37.5.
  EXPECT_EQ(Bloque(ed.Datos()), (TLineMoney{M("36"), M("0"), M("36"), M("1.5"), M("37.5")}));
}

TEST_F(EdicionOtraDevolucionTest, AddEditAndDelete) {
  const int proveedor = Insertar("Proveedores", {{"PROVEEDOR", "SUR"}});
  (void)proveedor;
  TEdicionOtraDevolucion ed(ctx(), TModoEdicion::Anadir);
  EXPECT_FALSE(ed.PuedeAceptar());
  ed.Datos().articulo = "CORREA";
  ed.Datos().cantidad = M("2");
  EXPECT_TRUE(ed.PuedeAceptar());
  ed.Datos().fecha_abono = QDate(2025, 3, 10);
  ed.SalirFechaAbono();
  // Entering a credit date moves the state to 1, stored as "Abonado"; choosing state 0 further
  // down clears the date in turn.
  EXPECT_EQ(ed.Datos().estado, 1);
  ed.Datos().proveedor = "SUR";
  ed.ElegirImpuesto(impuesto21_);
  {
    common::TRespuestasSimuladas no([](const common::TDialogoMostrado&) { return 1; });
    // Answer 1 refuses to discard the changes, so the editor stays open with its values and
    // Continuar can still save them.
    EXPECT_FALSE(ed.Cancelar());
  }
  EXPECT_TRUE(ed.Continuar());
  // The state stays chosen for the next one.
  EXPECT_EQ(ed.Datos().estado, 1);
  EXPECT_TRUE(ed.Datos().articulo.isEmpty());
  const std::string primera = " Where Articulo = 'CORREA'";
  EXPECT_EQ(Textos("OtrasDevoRep", "ESTADO", primera), std::vector<std::string>{"Abonado"});
  EXPECT_EQ(Textos("OtrasDevoRep", "PROVEEDOR", primera), std::vector<std::string>{"SUR"});
  ed.ElegirEstado(0);
  EXPECT_FALSE(ed.Datos().fecha_abono.isValid());

  int codigo = 0;
  {
    // The table holds a single row at this point, so the query needs no filter to find its code.
    calc::TConsulta q(ctx(), calc::TBase::Principal, {"Select Codigo Into Memory DbO from OtrasDevoRep"});
    codigo = calc::Entero(q.Abrir().FieldByName("CODIGO"));
  }
  TEdicionOtraDevolucion editar(ctx(), TModoEdicion::Editar, codigo);
  // The rate is found again from the stored row; nothing was chosen in this editor.
  EXPECT_EQ(editar.TasaImpuesto(), M("21"));
  EXPECT_FALSE(editar.PuedeAceptar());
  editar.ElegirEstado(0);
  EXPECT_TRUE(editar.PuedeAceptar());
  EXPECT_TRUE(editar.Aceptar());
  EXPECT_EQ(Textos("OtrasDevoRep", "ESTADO", primera), std::vector<std::string>{"Pendiente"});
  // The cleared date has to reach the table as a null.
  EXPECT_TRUE(EsNulo("OtrasDevoRep", codigo, "FECHA_ABONO"));

  common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
  EXPECT_TRUE(TEdicionOtraDevolucion(ctx(), TModoEdicion::Eliminar, codigo).Aceptar());
  EXPECT_EQ(Contar("OtrasDevoRep"), 0);
}

// The dialog's caption by mode, the credit date by state, "Continuar".
TEST_F(EdicionOtraDevolucionTest, CaptionCreditDateAndContinuarByMode) {
  TEdicionOtraDevolucion nueva(ctx(), TModoEdicion::Anadir);
  EXPECT_EQ(nueva.Titulo(), QString::fromUtf8("Añadir Devolución de Repuestos"));
  EXPECT_TRUE(nueva.FechaAbonoHabilitada());  // no state chosen
  nueva.ElegirEstado(0);
  EXPECT_FALSE(nueva.FechaAbonoHabilitada());
  nueva.ElegirEstado(1);
  EXPECT_TRUE(nueva.FechaAbonoHabilitada());
  // In add mode Continuar is offered under the same condition as Aceptar; the loop below expects
  // it refused in the other two modes.
  EXPECT_EQ(nueva.PuedeContinuar(), nueva.PuedeAceptar());
  const int d = OtraDevolucion("ALB-9", "P");
  for (const auto& [modo, titulo] : {std::pair{TModoEdicion::Editar, "Editar Otras Devoluciónes de Repuestos"},
                                     std::pair{TModoEdicion::Eliminar, "Eliminar Devolución de Repuestos"}}) {
    TEdicionOtraDevolucion ed(ctx(), modo, d);
    EXPECT_EQ(ed.Titulo(), QString::fromUtf8(titulo));
    EXPECT_FALSE(ed.PuedeContinuar());
  }
}

}  // namespace
}  // namespace warehouse::testing
