/*
 * Lays out the breakdown editor and ties its controls to the data in editor_. The constructor
 * creates the data page, the group list, the memo pages and the line sheets, then binds the
 * fields; the line lists themselves are made in FormShow. Handlers follow one cycle: LeerControles
 * copies the controls into the editor, the editor applies its rule, and Pintar shows the result.
 * Skipping the first step would lose what the user has typed but not yet stored.
 */
#include "app/breakdowns/forms/form_ed_averias.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/breakdowns/forms/form_lineas_averias.h"
#include "app/calc/calc_datos.h"

#include "app/kit/documento_escaneado.h"
#include "app/kit/forms/barra.h"
#include "app/kit/forms/combos_catalogo.h"
#include "app/kit/forms/selector_documento.h"
#include "app/warehouse/ventanas_almacen.h"
#include "common/controles_fecha.h"

namespace averias {

TFormEdAverias::TFormEdAverias(const calc::CalcContext& ctx, int modo, int vehiculo, int averia,
                               QWidget* owner)
    : TVentanaEdAveria(ctx, owner, modo, vehiculo, averia) {
  setObjectName("FormEdAverias");
  setWindowTitle("Editar Avería");
  resize(842, 560);
  const TPaginasEditor paginas_editor = CrearPaginas("PcAverias", "PanelDatos");
  auto [raiz, paginas, datos, filas, campos] = paginas_editor;
  auto edit = [&](const char* nombre, const char* etiqueta) { return EditDatos(campos, nombre, etiqueta); };
  // A list with its catalogue button ("..."): the catalogue opens as a
  // picker, the lists are read again after it; the choice is made in the list.
  const auto conCatalogo = [this](QComboBox* c, const char* boton, catalogos::TCatalogo catalogo) {
    // What has been typed is stored before the lists are filled again, because LlenarListas ends
    // with a repaint from the editor's data.
    return kit::ListaConBoton(c, boton, this, [this, catalogo] {
      warehouse::AbrirCatalogoDesdeEditor(ctx_, catalogo, this);
      LeerControles();
      LlenarListas();
    });
  };
  // elegir is a method of TEditorAverias that takes the chosen code. The catalogue argument only
  // matters when a button name is given; without one the list gets a plain row.
  auto combo = [&](const char* nombre, const char* etiqueta, auto elegir, const char* boton = nullptr,
                   catalogos::TCatalogo catalogo = catalogos::TCatalogo::Talleres) {
    auto* c = new QComboBox;
    c->setObjectName(nombre);
    if (boton != nullptr) {
      campos->addRow(QString::fromUtf8(etiqueta), conCatalogo(c, boton, catalogo));
    } else {
      campos->addRow(QString::fromUtf8(etiqueta), c);
    }
    // activated fires on a user's choice only, so the repaint below can set the list's index
    // without starting this handler again. The editor receives the item's data and not its row:
    // choosing the third row with data 27 calls the method with 27.
    connect(c, qOverload<int>(&QComboBox::activated), this, [this, c, elegir](int i) {
      LeerControles();
      (editor_.get()->*elegir)(c->itemData(i).toInt());
      Pintar();
    });
    return c;
  };
  num_pedido_ = edit("EditNumPedido", "Nº Pedido");
  fecha_inicio_ = edit("EditFeAveria", "Fecha Entrada");
  fecha_fin_ = edit("EditFeRep", "Fecha Salida");
  // The typed end date is stored before SalirFechaFin runs, so the editor's rule for leaving the
  // field works on the new value.
  connect(fecha_fin_, &QLineEdit::editingFinished, this, [this] {
    LeerControles();
    editor_->SalirFechaFin();
  });
  km_ = EditNumeroDatos(campos, "EditKilometros", "Kilómetros");
  horas_ = EditNumeroDatos(campos, "EditHoras", "Horas", true);
  taller_ = combo("CbTaller", "Taller", &TEditorAverias::ElegirTaller, "BtnBdAuxTalleres",
                  catalogos::TCatalogo::Talleres);
  taller_->setToolTip("Campo obligatorio");
  factura_ = edit("EditFactura", "Factura");
  albaran_ = edit("EditAlbaran", "Albarán");
  conductor_ = combo("CbConductor", "Conductor", &TEditorAverias::ElegirConductor);
  servicio_ = combo("CbServicio", "Servicio", &TEditorAverias::ElegirServicio, "BtnBdAuxServicios",
                    catalogos::TCatalogo::Servicios);
  // The scanned documents: a path typed or chosen ("Seleccionar fichero").
  const auto documento = [&](const char* nombre, const char* boton, const char* etiqueta) {
    QLineEdit* e = EditSuelto(nombre);
    campos->addRow(QString::fromUtf8(etiqueta),
                   kit::SelectorDocumento(
                       e, boton, ctx_.estado->CarpetaPrograma + QStringLiteral("/Documentos"),
                       kit::FiltroDocumentosEscaneados(), this,
                       [this, e](const QString& fichero) {
                         // Text set by code does not emit editingFinished, so the data and the
                         // Aceptar button are brought up to date by hand after it.
                         e->setText(fichero);
                         LeerControles();
                         ActualizarBotonAceptar();
                       },
                       QStringLiteral("Seleccionar fichero")));
    return e;
  };
  anverso_ = documento("EditAnverso", "BtnSelFicheroA", "Documento escaneado 1");
  reverso_ = documento("EditReverso", "BtnSelFicheroR", "Documento escaneado 2");

  auto* lado = new QVBoxLayout;
  filas->addLayout(lado);
  lado->addWidget(new QLabel(QStringLiteral("Grupo Avería")));
  // Must come before the lines below, which use grupo_ and grupos_.
  CrearGrupos();
  lado->addLayout(conCatalogo(grupo_, "BtnGruposAverias", catalogos::TCatalogo::GrupoAverias));
  grupos_->setToolTip(QStringLiteral("Eliminar Grupo de Avería: doble click"));
  lado->addWidget(grupos_);
  paginas->addTab(datos, QStringLiteral("Datos Avería"));

  auto memo = [&](const char* nombre, const char* titulo) {
    QPlainTextEdit* m = MemoDatos(nombre);
    paginas->addTab(m, QString::fromUtf8(titulo));
    return m;
  };
  averia_ = memo("DbmAveria", "Avería");
  reparacion_ = memo("DbmReparacion", "Reparación");
  // The sheets are numbered in this order, and FormShow chooses the line type by the same number.
  hojas_ = HojasLineas(paginas, {{"Mano de Obra", "Mano de Obra"},
                                 {"Materiales", "Materiales"},
                                 {"Trabajos Externos", "Trabajos Externos"}});
  notas_ = memo("DbmObservaciones", "Notas");

  // The base binds the fields that it declares; the three bound below belong to this class. The
  // bindings hold pointers into editor_->Datos, so that object must stay in place as long as the
  // window uses them.
  EnlazarCampos(kit::TFormatoNumero::DosSiFraccion);
  campos_.Texto(num_pedido_, &editor_->Datos.NumPedido, 15);
  campos_.Entero(km_, &editor_->Datos.Kilometros);
  campos_.Combo(conductor_, &editor_->Datos.Conductor);

  AnadirBotones(raiz, true);
}

TFormEdAverias::~TFormEdAverias() = default;

// Gives MostrarAveria a function that builds the list for each sheet. Sheet 2, for instance, takes
// tipos[2], TrabajoExterno, and is the one titled "Trabajos Externos". The function refers to the
// local array, so it must not be called once FormShow has returned.
void TFormEdAverias::FormShow() {
  const TTipoLineasAveria tipos[] = {TTipoLineasAveria::ManoObra, TTipoLineasAveria::Materiales,
                                     TTipoLineasAveria::TrabajoExterno};
  MostrarAveria({"PanelDatos"}, true,
                [&](std::size_t i, std::function<void()> tras, QWidget* hoja) {
                  return CrearListaAveria(ctx_, *editor_, tipos[i], ctx_.estado->RutaConfigIni(), std::move(tras),
                                          hoja);
                });
}

// Fills the driver list, which only this window has, before the lists of the base. The repaint
// comes last because refilled lists have to be set again to the codes in the editor's data. Any
// caller with unsaved typing must run LeerControles first.
void TFormEdAverias::LlenarListas() {
  kit::LlenarComboCatalogo(*conductor_, ctx_, "Conductores", "CONDUCTOR");
  TVentanaEdAveria::LlenarListas();
  Pintar();
}

}  // namespace averias
