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

#include "app/breakdowns/forms/lista_grupos_averia.h"
#include "app/breakdowns/forms/form_lineas_averias.h"
#include "app/calc/calc_datos.h"
#include <QFileDialog>
#include <QToolButton>

#include "app/kit/documento_escaneado.h"
#include "app/kit/forms/barra.h"
#include "app/warehouse/ventanas_almacen.h"
#include "common/controles_fecha.h"

namespace averias {

namespace {

// A catalogue's rows in a combo: an empty first item, then by name.
void Llenar(const calc::CalcContext& ctx, QComboBox* combo, const std::string& tabla, const std::string& campo) {
  combo->clear();
  combo->addItem(QString(), 0);
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbCombo from " + tabla + " Order By " + campo});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) combo->addItem(calc::Texto(q.Campo(campo)), calc::Entero(q.Campo("CODIGO")));
}

}  // namespace

TFormEdAverias::TFormEdAverias(const calc::CalcContext& ctx, int modo, int vehiculo, int averia, QWidget* owner)
    : TVentanaEditorDocumento(owner), ctx_(ctx), editor_(std::make_unique<TEditorAverias>(ctx, modo, vehiculo, averia)) {
  setObjectName("FormEdAverias");
  setWindowTitle("Editar Avería");
  resize(842, 560);
  const TPaginasEditor paginas_editor = CrearPaginas("PcAverias", "PanelDatos");
  QVBoxLayout* raiz = paginas_editor.raiz;
  QTabWidget* paginas = paginas_editor.paginas;
  QWidget* datos = paginas_editor.datos;
  QHBoxLayout* filas = paginas_editor.filas;
  auto* campos = new QFormLayout;
  filas->addLayout(campos);
  auto edit = [&](const char* nombre, const char* etiqueta) { return EditDatos(campos, nombre, etiqueta); };
  // A list with its catalogue button ("..."): the catalogue opens as a
  // picker, the lists are read again after it; the choice is made in the list.
  const auto conCatalogo = [this](QComboBox* c, const char* boton, catalogos::TCatalogo catalogo) {
    return kit::ListaConBoton(c, boton, this, [this, catalogo] {
      warehouse::AbrirCatalogoDesdeEditor(ctx_, catalogo, this);
      LeerControles();
      LlenarListas();
    });
  };
  auto combo = [&](const char* nombre, const char* etiqueta, auto elegir, const char* boton = nullptr,
                   catalogos::TCatalogo catalogo = catalogos::TCatalogo::Talleres) {
    auto* c = new QComboBox;
    c->setObjectName(nombre);
    if (boton != nullptr) {
      campos->addRow(QString::fromUtf8(etiqueta), conCatalogo(c, boton, catalogo));
    } else {
      campos->addRow(QString::fromUtf8(etiqueta), c);
    }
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
  connect(fecha_fin_, &QLineEdit::editingFinished, this, [this] {
    LeerControles();
    editor_->SalirFechaFin();
  });
  km_ = edit("EditKilometros", "Kilómetros");
  common::PrepararEditNumero(km_, false, false);
  horas_ = edit("EditHoras", "Horas");
  common::PrepararEditNumero(horas_, true, false);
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
    auto* e = new QLineEdit;
    e->setObjectName(nombre);
    auto* b = new QToolButton;
    b->setObjectName(boton);
    b->setText(QStringLiteral("..."));
    b->setToolTip(QStringLiteral("Seleccionar fichero"));
    auto* caja = new QHBoxLayout;
    caja->addWidget(e, 1);
    caja->addWidget(b);
    campos->addRow(QString::fromUtf8(etiqueta), caja);
    connect(e, &QLineEdit::textEdited, this, [this] {
      LeerControles();
      ActualizarBotonAceptar();
    });
    connect(b, &QToolButton::clicked, this, [this, e] {
      const QString fichero = QFileDialog::getOpenFileName(this, QStringLiteral("Seleccionar fichero"),
                                                           ctx_.estado->CarpetaPrograma + QStringLiteral("/Documentos"),
                                                           kit::FiltroDocumentosEscaneados());
      if (fichero.isEmpty()) return;
      e->setText(fichero);
      LeerControles();
      ActualizarBotonAceptar();
    });
    return e;
  };
  anverso_ = documento("EditAnverso", "BtnSelFicheroA", "Documento escaneado 1");
  reverso_ = documento("EditReverso", "BtnSelFicheroR", "Documento escaneado 2");

  auto* lado = new QVBoxLayout;
  filas->addLayout(lado);
  lado->addWidget(new QLabel(QStringLiteral("Grupo Avería")));
  grupo_ = new QComboBox;
  grupo_->setObjectName("CbGrupoAveria");
  lado->addLayout(conCatalogo(grupo_, "BtnGruposAverias", catalogos::TCatalogo::GrupoAverias));
  grupos_ = new QListWidget;
  grupos_->setObjectName("GridGrupoAver");
  grupos_->setToolTip(QStringLiteral("Eliminar Grupo de Avería: doble click"));
  lado->addWidget(grupos_);
  ConectarGruposAveria(
      this, grupo_, grupos_, [this](int grupo) { return editor_->AnadirGrupo(grupo); },
      [this](int fila) { return editor_->EliminarGrupo(fila); }, [this] { Pintar(); });
  paginas->addTab(datos, QStringLiteral("Datos Avería"));

  auto memo = [&](const char* nombre, const char* titulo) {
    auto* m = new QPlainTextEdit;
    m->setObjectName(nombre);
    connect(m, &QPlainTextEdit::textChanged, this, [this] {
      if (pintando_) return;
      LeerControles();
      ActualizarBotonAceptar();
    });
    paginas->addTab(m, QString::fromUtf8(titulo));
    return m;
  };
  averia_ = memo("DbmAveria", "Avería");
  reparacion_ = memo("DbmReparacion", "Reparación");
  for (const char* nombre : {"Mano de Obra", "Materiales", "Trabajos Externos"}) {
    auto* hoja = new QWidget;
    hoja->setObjectName(QString::fromUtf8(nombre));
    hojas_.push_back(hoja);
    paginas->addTab(hoja, QString::fromUtf8(nombre));
  }
  notas_ = memo("DbmObservaciones", "Notas");

  AnadirBotones(raiz, true);
}

TFormEdAverias::~TFormEdAverias() = default;

void TFormEdAverias::FormShow() {
  ctx_.estado->DialogoAceptado = false;
  editor_->Mostrar();
  setWindowTitle(editor_->Titulo());
  LlenarListas();
  findChild<QWidget*>("PanelDatos")->setEnabled(editor_->DatosHabilitados());
  if (!lineas_[0] && (editor_->Averia() > 0 || editor_->Modo() == 1)) {
    const QString ini = ctx_.estado->RutaConfigIni();
    const auto tras = [this] { ActualizarBotonAceptar(); };
    const TTipoLineasAveria tipos[] = {TTipoLineasAveria::ManoObra, TTipoLineasAveria::Materiales,
                                       TTipoLineasAveria::TrabajoExterno};
    for (std::size_t i = 0; i < lineas_.size(); ++i) {
      lineas_[i] = CrearListaAveria(ctx_, *editor_, tipos[i], ini, tras, hojas_[i]);
      lineas_[i]->IncrustarEn(hojas_[i]);
    }
  }
  Pintar();
}

void TFormEdAverias::LlenarListas() {
  Llenar(ctx_, taller_, "Talleres", "TALLER");
  Llenar(ctx_, conductor_, "Conductores", "CONDUCTOR");
  Llenar(ctx_, servicio_, "Servicios", "SERVICIO");
  Llenar(ctx_, grupo_, "GrupoAverias", "GRUPO");
  Pintar();
}

void TFormEdAverias::Pintar() {
  pintando_ = true;
  const TEditorAverias::TDatos& d = editor_->Datos;
  num_pedido_->setText(d.NumPedido);
  fecha_inicio_->setText(common::TextoFecha(d.FechaInicio));
  fecha_fin_->setText(common::TextoFecha(d.FechaFin));
  km_->setText(common::FormatearNumero(d.Kilometros, 0));
  horas_->setText(common::FormatearNumero(d.Horas, d.Horas == static_cast<long long>(d.Horas) ? 0 : 2));
  taller_->setCurrentIndex(std::max(0, taller_->findData(d.Taller)));
  conductor_->setCurrentIndex(std::max(0, conductor_->findData(d.Conductor)));
  servicio_->setCurrentIndex(std::max(0, servicio_->findData(d.Servicio)));
  factura_->setText(d.Factura);
  albaran_->setText(d.Albaran);
  anverso_->setText(d.Anverso);
  reverso_->setText(d.Reverso);
  if (averia_->toPlainText() != d.Averia) averia_->setPlainText(d.Averia);
  if (reparacion_->toPlainText() != d.Reparacion) reparacion_->setPlainText(d.Reparacion);
  if (notas_->toPlainText() != d.Observaciones) notas_->setPlainText(d.Observaciones);
  PintarGruposAveria(grupo_, grupos_, editor_->Grupos());
  pintando_ = false;
  ActualizarBotonAceptar();
}

void TFormEdAverias::LeerControles() {
  TEditorAverias::TDatos& d = editor_->Datos;
  d.NumPedido = num_pedido_->text().left(15);
  d.FechaInicio = QDate::fromString(fecha_inicio_->text(), "dd/MM/yyyy");
  d.FechaFin = QDate::fromString(fecha_fin_->text(), "dd/MM/yyyy");
  d.Kilometros = static_cast<int>(common::NumeroDeEdit(km_).value_or(0));
  d.Horas = common::NumeroDeEdit(horas_).value_or(0);
  d.Factura = factura_->text().toUpper().left(12);
  d.Albaran = albaran_->text().toUpper().left(12);
  d.Anverso = anverso_->text().left(250);
  d.Reverso = reverso_->text().left(250);
  d.Averia = averia_->toPlainText();
  d.Reparacion = reparacion_->toPlainText();
  d.Observaciones = notas_->toPlainText();
}

bool TFormEdAverias::AceptarHabilitado() const { return editor_->AceptarHabilitado(); }

}  // namespace averias
